# Turns a file into a C++ source that returns its bytes, run at build time as
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DHEADER=<include path> -DNAMESPACE=<ns> -DFUNCTION=<name> -P EmbedFile.cmake
# The source defines `std::span<const std::uint8_t> <ns>::<name>()`, the file's bytes, and
# `const void* <ns>::<name>ByteData()`, the same bytes behind the byte-data header
# {int32 1, int32 length}, both declared in HEADER. One array serves both, so the program holds
# each picture once.
foreach(argument INPUT OUTPUT HEADER NAMESPACE FUNCTION)
  if(NOT DEFINED ${argument})
    message(FATAL_ERROR "EmbedFile.cmake needs -D${argument}=...")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
if(size EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
# Two hex digits a byte, eight bytes a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],)(0x[0-9a-f][0-9a-f],)(0x[0-9a-f][0-9a-f],)(0x[0-9a-f][0-9a-f],)(0x[0-9a-f][0-9a-f],)(0x[0-9a-f][0-9a-f],)(0x[0-9a-f][0-9a-f],)(0x[0-9a-f][0-9a-f],))" "\\1\n" bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)

file(WRITE "${OUTPUT}.tmp" "// Made at build time from ${name}; edit the file, not this source.
#include \"${HEADER}\"

namespace ${NAMESPACE} {
namespace {
struct ByteDataBlock {
    std::int32_t one;
    std::int32_t length;
    std::uint8_t bytes[${size}];
};
constexpr ByteDataBlock kBlock = {1, ${size}, {
${bytes}
}};
}  // namespace

std::span<const std::uint8_t> ${FUNCTION}() { return kBlock.bytes; }

const void* ${FUNCTION}ByteData() { return &kBlock; }

}  // namespace ${NAMESPACE}
")
# Replace the source only when it changes, so a rebuild recompiles nothing needlessly.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
