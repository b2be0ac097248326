/* The system calls that newlib needs to run the printf baseline on the
 * board: standard output goes to UART0 (a CMSDK APB UART, written here by
 * hand), and the heap, from which stdio takes its buffers, lies between
 * .bss and the stack as the linker script places them. */
#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/stat.h>

#define UART0_DATA (*(volatile uint32_t*)0x40004000U)
#define UART0_STATE (*(volatile uint32_t*)0x40004004U)
#define UART0_CTRL (*(volatile uint32_t*)0x40004008U)
#define UART0_BAUDDIV (*(volatile uint32_t*)0x40004010U)
#define UART0_TX_FULL 0x1U
#define UART0_TX_ENABLE 0x1U

extern char heap_start[];
extern char heap_end[];

/* Before main, from the startup code's pass over .init_array: 115200 baud
 * from the 25 MHz clock, transmitter on. */
__attribute__((constructor)) static void uart0_enable(void) {
  UART0_BAUDDIV = 25000000U / 115200U;
  UART0_CTRL |= UART0_TX_ENABLE;
}

int _write(int fd, const char* text, int size) {
  (void)fd;
  for (int i = 0; i < size; ++i) {
    while ((UART0_STATE & UART0_TX_FULL) != 0) {
    }
    UART0_DATA = (unsigned char)text[i];
  }
  return size;
}

/* The UART is a terminal: stdout is line-buffered, so every line has left
 * before main returns and the startup code ends the run. */
int _isatty(int fd) { return fd <= 2; }

int _fstat(int fd, struct stat* status) {
  (void)fd;
  status->st_mode = S_IFCHR;
  return 0;
}

void* _sbrk(ptrdiff_t increment) {
  static uintptr_t top = 0;
  if (top == 0) top = (uintptr_t)heap_start;
  if (increment > 0 && (uintptr_t)increment > (uintptr_t)heap_end - top) {
    errno = ENOMEM;
    return (void*)-1;
  }
  const uintptr_t block = top;
  top += (uintptr_t)increment;  // a negative increment wraps round to a decrease
  return (void*)block;
}

int _close(int fd) {
  (void)fd;
  return -1;
}

int _lseek(int fd, int offset, int whence) {
  (void)fd;
  (void)offset;
  (void)whence;
  return 0;
}

int _read(int fd, char* buffer, int size) {
  (void)fd;
  (void)buffer;
  (void)size;
  return 0;
}
