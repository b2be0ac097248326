/* The floor for loading an SVD file: one expat pass over FILE, 64 KiB at a
 * time, with no handlers at all. `regview --svd FILE PATH WORD` is measured
 * against it from start to exit.
 *   usage: svd_expat_floor FILE */
#include <expat.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fputs("usage: svd_expat_floor FILE\n", stderr);
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  if (fd < 0) {
    perror(argv[1]);
    return 2;
  }
  XML_Parser parser = XML_ParserCreate(NULL);
  int status = 0;
  for (;;) {
    void* buffer = XML_GetBuffer(parser, 1 << 16);
    const ssize_t got = buffer == NULL ? -1 : read(fd, buffer, 1 << 16);
    if (got < 0 || XML_ParseBuffer(parser, (int)got, got == 0) != XML_STATUS_OK) {
      status = 1;
      break;
    }
    if (got == 0) break;
  }
  XML_ParserFree(parser);
  close(fd);
  return status;
}
