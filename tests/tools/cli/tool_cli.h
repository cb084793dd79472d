#pragma once

#include <QString>
#include <QStringList>

// The command-line conventions every tool follows:
// - arguments are taken as file names keeping their bytes (a name that is not valid UTF-8
//   opens as the library's own walks find it), options too;
// - "--help" or "-h" prints the usage on standard output and ends with 0; a usage error prints
//   what was wrong and the usage on standard error and ends with 2;
// - each failure is one line on standard error, "<tool>: <file>: <reason>", the file named by
//   its own bytes; a run with any failure ends with 1.
// Main thread.
class TToolCli {
public:
    TToolCli(const char* name, const char* usage, int argc, char** argv);

    const QStringList& Arguments() const { return arguments_; }
    // True when --help or -h is among the arguments.
    bool HelpAsked() const;

    // Prints the usage on standard output; the exit code 0.
    int Help() const;
    // Prints "<tool>: <problem>" and the usage on standard error; the exit code 2.
    int UsageError(const QString& problem) const;
    // Prints the failure line and remembers that the run failed.
    void Fail(const QString& file, const QString& reason);
    // 1 after any failure, else 0.
    int ExitCode() const { return failed_ ? 1 : 0; }

private:
    const char* name_;
    const char* usage_;
    QStringList arguments_;
    bool failed_ = false;
};

// Why the file cannot be read: the system's error text ("No such file or directory",
// "Permission denied", "Is a directory"...), empty when it can.
QString ReadProblem(const QString& file);
// Why the folder cannot be walked, empty when it can ("Not a directory" for a file).
QString FolderProblem(const QString& folder);
// Why the file cannot be written or replaced: the system's text for the file itself, or for
// its folder ("the folder: Permission denied"; only the folder for a file not there yet),
// empty when the system would allow both.
QString WriteProblem(const QString& file);
// Why the tag facade gives no record of the file: ReadProblem's text, "not a music file" for
// an extension of none of the seven formats, the library's size floor (with `sizeFloor`), else
// that neither tags nor audio were found.
QString NoRecordReason(const QString& file, bool sizeFloor);
// The text of a system error number.
QString SystemErrorText(int error);
