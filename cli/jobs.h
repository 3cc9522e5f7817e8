// The three command-line jobs and the one way each is run. A job takes its own name as argv[0],
// its options and operands after it, and ends with an exit status: 0 done, 1 an I/O failure,
// 2 bad input. None of them starts the console; standard input and output may be files or
// pipes.
#ifndef ZEM56_CLI_JOBS_H_
#define ZEM56_CLI_JOBS_H_

#include <string>
#include <vector>

#include "cli/job_arguments.h"
#include "cli/job_end.h"

// A job: its name, its options, the help round their lines, and its work, which takes the
// job's command line taken apart by those options and gives back how it ended.
struct Job {
  const char* name;
  const char* usage;  // the help before the option lines: the usage and what the job does
  std::vector<JobOption> options;
  const char* notes;  // the help after the option lines, or nothing
  JobEnd (*work)(const JobArguments& arguments);
};

// The job's --help: its usage, its option lines and its notes, a blank line between them.
std::string HelpText(const Job& job);

// zem56 list countries|years|variables [-c SEL] [-y SEL] [-v SEL] [--count] [-d DIR]: the
// catalogue, one entry a line, or the entries of its kind that the selection ticks.
extern const Job kListJob;

// zem56 subset -c SEL -y SEL -v SEL [--header] [-d DIR] [-o FILE]: what "Perform Subsetting"
// writes for those ticks and that answer to the header question; with --format csv|tsv, the
// same lines as a table.
extern const Job kSubsetJob;

// zem56 convert [--missing TEXT] [--quotes TEXT] [--separator TEXT] INPUT [-o FILE]: what
// "Convert the File" writes with those settings; with --format csv|tsv, INPUT as a table,
// its header row from a subset's header line or from the index of the data set it is the
// data file of.
extern const Job kConvertJob;

// Every job, in the order of the program's usage.
inline const Job* const kJobs[] = {&kListJob, &kSubsetJob, &kConvertJob};

// Runs job on argv[0..argc-1]. Prints the help on standard output when it was asked for, or
// "zem56 JOB: message" on standard error, as one line, when the job did not end done (a help
// that cannot be written included) and no stop signal came, and gives back the exit status.
// The message of a usage error ends "Try 'zem56 JOB --help'.".
int RunJob(const Job& job, int argc, char** argv);

#endif  // ZEM56_CLI_JOBS_H_
