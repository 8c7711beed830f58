// Property value cells: the texts and bytes a written cell carries, and the cells a unit hands
// back on a read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "abi/unit_interface.h"

namespace runtime {

// The text a PropText cell carries (an absent text is empty), copied.
std::string CellText(const rtabi::PropertyValueCell& cell);

// The bytes of the byte-data block a cell points to; empty for none.
std::span<const std::uint8_t> CellBytes(const rtabi::PropertyValueCell& cell);

// Cells for reads: an int or bool in the low word, a text or byte block by address (the unit keeps
// what the address points to).
rtabi::PropertyValueCell IntCell(std::int32_t value);
rtabi::PropertyValueCell TextCell(const std::string& text);
rtabi::PropertyValueCell DataCell(const std::vector<std::uint8_t>& block);

// A byte-data block {int32 1, int32 length, bytes} holding a copy of `bytes`, for a unit that
// hands its byte-data property back on a read.
std::vector<std::uint8_t> ByteDataBlock(std::span<const std::uint8_t> bytes);

}  // namespace runtime
