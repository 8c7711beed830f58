/*
 * Converts between the values a program hands over (packed colours, GBK text, property cells, byte
 * data) and the types the units draw and store with. The cell makers go the other way and only
 * borrow: a text or data cell points into the caller's object, which must outlive it.
 */
#include "runtime/units/display_values.h"

#include <wx/settings.h>

#include <cstring>

#include "platform/gbk_text.h"
#include "runtime/core/texts.h"

namespace runtime {

wxColour ToWxColour(platform::Colour colour)
{
    // The default colour is a marker, so it is tested before the value is split into channels.
    if (platform::IsDefaultColour(colour))
        return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return wxColour(platform::RedOf(colour), platform::GreenOf(colour), platform::BlueOf(colour));
}

wxString ToWxString(std::string_view gbk)
{
    return wxString::FromUTF8(platform::GbkToUtf8(gbk));
}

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
    cell.data = block.empty() ? nullptr : block.data();
    return cell;
}

std::vector<std::uint8_t> ByteDataBlock(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> block(kByteDataHeaderSize + bytes.size());
    const std::int32_t header[2] = {kByteDataMarker, static_cast<std::int32_t>(bytes.size())};
    std::memcpy(block.data(), header, sizeof header);
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!bytes.empty())
        std::memcpy(block.data() + kByteDataHeaderSize, bytes.data(), bytes.size());
    return block;
}

}  // namespace runtime
