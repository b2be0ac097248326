/* The limit for regview's stream mode: the least a decoder does to print the
 * same reports for lines of one shape, "0x" and eight hex digits. Eight
 * digits are checked and read at once (SWAR), the report is a constant
 * template with the value's digits put in at fixed places, and the output
 * goes out with one write(2) per 64 KiB. Any other line ends it with status
 * 1: it is a yardstick, not a program. bench/count_regview_instructions.sh
 * counts its instructions per line against regview's. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#define LINE 11 /* "0x", eight digits, "\n" */

static const char report[] =
    "Word: 0x00000000\n"
    "Bytes: 0x00 0x00 0x00 0x00\n"
    "Config:\n"
    "  Reserved: 0x0000\n"
    "  Enable: 0, InterruptEnable: 0, ModeSelect: 0, ClockSource: 0, ClockDivider: 0\n"
    "  Reset: 0, DataDirection: 0, PullUpEnable: 0, PowerDown: 0, DiagnosticEnable: 0\n"
    "  FilterEnable: 0, OutputDrive: 0, InputInvert: 0, ReservedBit: 0\n"
    "\n";
#define REPORT (sizeof report - 1)

/* Where the digits go: the word's eight, byte1 to byte4's two each and
 * Reserved's four, and the decimal fields of bits 16 to 31, one digit each. */
enum { WORD_AT = 8, BYTE1_AT = 26, BYTE_STEP = 5, RESERVED_AT = 66 };
static const struct {
  unsigned short at;
  unsigned char lsb, mask;
} decimals[] = {{81, 16, 1},  {101, 17, 1}, {116, 18, 1}, {132, 19, 1}, {149, 20, 7},
                {160, 23, 1}, {178, 24, 1}, {195, 25, 1}, {209, 26, 1}, {230, 27, 1},
                {248, 28, 1}, {264, 29, 1}, {280, 30, 1}, {296, 31, 1}};

/* Each byte as two upper-case hex digits: pairs + 2 * byte. */
#define PAIRS(h) \
  h "0" h "1" h "2" h "3" h "4" h "5" h "6" h "7" h "8" h "9" h "A" h "B" h "C" h "D" h "E" h "F"
static const char pairs[] =
    PAIRS("0") PAIRS("1") PAIRS("2") PAIRS("3") PAIRS("4") PAIRS("5") PAIRS("6") PAIRS("7")
        PAIRS("8") PAIRS("9") PAIRS("A") PAIRS("B") PAIRS("C") PAIRS("D") PAIRS("E") PAIRS("F");

/* memcpy, which the compiler turns into moves: one place to tell the
 * static analysis that the sizes are right. */
static void copy(void* to, const void* from, size_t size) {
  /* NOLINTNEXTLINE(clang-analyzer-security.insecureAPI.DeprecatedOrUnsafeBufferHandling) */
  memcpy(to, from, size);
}

#define H 0x8080808080808080U
#define REPEAT(b) (0x0101010101010101U * (b))

/* The eight bytes at p, as a hex number if each is a hex digit. */
static int read_hex8(const char* p, uint32_t* value) {
  uint64_t v = 0;
  copy(&v, p, 8);
  const uint64_t low = v & ~H; /* no byte carries into the next below */
  const uint64_t digit = (low + REPEAT(0x80 - '0')) & ~(low + REPEAT(0x80 - '9' - 1));
  const uint64_t lower = low | REPEAT(0x20);
  const uint64_t letter = (lower + REPEAT(0x80 - 'a')) & ~(lower + REPEAT(0x80 - 'f' - 1));
  if ((~v & (digit | letter) & H) != H) return 0;
  uint64_t n = (v & REPEAT(0x0F)) + 9 * ((v >> 6) & REPEAT(1)); /* a nibble a byte */
  n = ((n << 4) | (n >> 8)) & 0x00FF00FF00FF00FFU;
  n = ((n << 8) | (n >> 16)) & 0x0000FFFF0000FFFFU;
  *value = (uint32_t)((n << 16) | (n >> 32));
  return 1;
}

/* Byte `i` of the word (0 for byte1), `digits` its two hex digits, in the
 * word's slot and in its own. */
static void put_byte(char* out, size_t i, const char* digits) {
  copy(out + WORD_AT + 6 - 2 * i, digits, 2);
  copy(out + BYTE1_AT + BYTE_STEP * i, digits, 2);
}

/* The two hex digits of a byte. */
static const char* pair(uint32_t byte) { return pairs + (size_t)2 * byte; }

static void fill(char* out, uint32_t w) {
  const char* byte1 = pair(w & 0xFF);
  const char* byte2 = pair((w >> 8) & 0xFF);
  copy(out, report, REPORT);
  put_byte(out, 0, byte1);
  put_byte(out, 1, byte2);
  put_byte(out, 2, pair((w >> 16) & 0xFF));
  put_byte(out, 3, pair(w >> 24));
  copy(out + RESERVED_AT, byte2, 2);
  copy(out + RESERVED_AT + 2, byte1, 2);
  for (unsigned i = 0; i < sizeof decimals / sizeof decimals[0]; ++i) {
    out[decimals[i].at] = (char)('0' + ((w >> decimals[i].lsb) & decimals[i].mask));
  }
}

static int flush(const char* out, size_t size) {
  for (size_t done = 0; done < size;) {
    const ssize_t n = write(STDOUT_FILENO, out + done, size - done);
    if (n <= 0) return 0;
    done += (size_t)n;
  }
  return 1;
}

int main(void) {
  static char in[1 << 16];
  static char out[(1 << 16) + REPORT];
  size_t have = 0;
  size_t used = 0;
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, in + have, sizeof in - have);
    if (got < 0) return 1;
    have += (size_t)got;
    size_t at = 0;
    for (; have - at >= LINE; at += LINE) {
      const char* line = in + at;
      uint32_t w = 0;
      if (line[0] != '0' || line[1] != 'x' || line[10] != '\n' || !read_hex8(line + 2, &w)) {
        fputs("limit_regview: a line other than 0x and eight hex digits\n", stderr);
        return 1;
      }
      fill(out + used, w);
      used += REPORT;
      if (used > sizeof out - REPORT) {
        if (!flush(out, used)) return 1;
        used = 0;
      }
    }
    /* NOLINTNEXTLINE(clang-analyzer-security.insecureAPI.DeprecatedOrUnsafeBufferHandling) */
    memmove(in, in + at, have - at);
    have -= at;
    if (got == 0) return have == 0 && flush(out, used) ? 0 : 1;
  }
}
