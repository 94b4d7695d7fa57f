/* The yardstick for the calculator's start-up and dialogue cost: the same dialogue in plain C,
 * with fixed prompts, fgets and sscanf. Not part of the product. */
#include <math.h>
#include <stdio.h>

static double ask(const char* prompt, double fallback) {
  char line[256];
  double value;
  fputs(prompt, stdout);
  fflush(stdout);
  if (fgets(line, sizeof line, stdin) == NULL || sscanf(line, "%lf", &value) != 1) {
    return fallback;
  }
  return value;
}

int main(void) {
  puts("COUNTERSINK COMPUTATIONS\n");
  const double angle = ask("Included angle of countersink [60 deg] ? ", 60.0);
  const double t = tan((angle * 0.5) * 0.017453292519943334);
  double hole, csk;
  for (;;) {
    hole = ask("Drilled hole diameter [0.5 in] ? ", 0.5);
    csk = ask("Desired countersink diameter [0.6 in] ? ", 0.6);
    if (csk > hole) break;
    puts("Whoops, csk diameter smaller than drilled hole diameter");
  }
  printf("\nDepth from initial contact with drilled hole = %.4lf in", ((csk - hole) * 0.5) / t);
  printf("\nDepth from surface of work = %.4lf in", (csk * 0.5) / t);
  return 0;
}
