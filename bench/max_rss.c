/* Runs PROGRAM with this process's standard streams and prints its maximum
 * resident size in KiB on standard error. A small launcher of its own,
 * because a child's high-water mark counts the memory of the process it
 * was forked from: started from Python, every program seems to take 14 MB.
 *   usage: max_rss PROGRAM [ARG]... */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    fputs("usage: max_rss PROGRAM [ARG]...\n", stderr);
    return 2;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    perror("max_rss: fork");
    return 2;
  }
  if (pid == 0) {
    execv(argv[1], argv + 1);
    perror("max_rss: execv");
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) < 0) {
    perror("max_rss: wait4");
    return 2;
  }
  fprintf(stderr, "%ld\n", usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
