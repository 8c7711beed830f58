/*
 * Moves values between property cells and ordinary strings and byte spans. CellText and CellBytes
 * take a written value out of a cell; the cell makers build one for a read. Text and data cells
 * only borrow the caller's storage, so it must outlive the cell and stay unchanged meanwhile.
 */
#include "runtime/units/property_cells.h"

#include <cstring>

#include "runtime/core/texts.h"

namespace runtime {

std::string CellText(const rtabi::PropertyValueCell& cell)
{
    return std::string(TextView(cell.text));
}

std::span<const std::uint8_t> CellBytes(const rtabi::PropertyValueCell& cell)
{
    return ByteDataBytes(cell.data);
}

rtabi::PropertyValueCell IntCell(std::int32_t value)
{
    rtabi::PropertyValueCell cell{};
    cell.words.low = static_cast<std::uint32_t>(value);
    return cell;
}

rtabi::PropertyValueCell TextCell(const std::string& text)
{
    rtabi::PropertyValueCell cell{};
    cell.text = text.c_str();
    return cell;
}

rtabi::PropertyValueCell DataCell(const std::vector<std::uint8_t>& block)
{
    rtabi::PropertyValueCell cell{};
    // An empty vector reads back as a null address, not as a header of length 0.
    cell.data = block.empty() ? nullptr : block.data();
    return cell;
}

std::vector<std::uint8_t> ByteDataBlock(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> block(kByteDataHeaderSize + bytes.size());
    const std::int32_t header[2] = {kByteDataMarker, static_cast<std::int32_t>(bytes.size())};
    std::memcpy(block.data(), header, sizeof header);
    // Empty input still yields a block, just the header.
    if (!bytes.empty())
        std::memcpy(block.data() + kByteDataHeaderSize, bytes.data(), bytes.size());
    return block;
}

}  // namespace runtime
