// The three command-line jobs. Each takes its own name as argv[0], its options and operands
// after it, and gives back the exit status: 0 done, 1 an I/O failure, 2 bad input. None of
// them starts the console; standard input and output may be files or pipes.
#ifndef ZEM56_CLI_JOBS_H_
#define ZEM56_CLI_JOBS_H_

// zem56 list countries|years|variables [-d DIR]: the catalogue, one entry a line.
int RunListJob(int argc, char** argv);

// zem56 subset -c SEL -y SEL -v SEL [--header] [-d DIR] [-o FILE]: what "Perform Subsetting"
// writes for those ticks and that answer to the header question; with --format csv|tsv, the
// same lines as a table.
int RunSubsetJob(int argc, char** argv);

// zem56 convert [--missing TEXT] [--quotes TEXT] [--separator TEXT] INPUT [-o FILE]: what
// "Convert the File" writes with those settings; with --format csv|tsv, INPUT as a table.
int RunConvertJob(int argc, char** argv);

#endif  // ZEM56_CLI_JOBS_H_
