#pragma once
// The application object of the database, cutting, help and configuration programs: an
// exception that escapes an event handler (an allocation that failed while a large file was
// read, above all) is said to the user in Russian and the program goes on, instead of ending
// with the library's English words on a console nobody sees.

#include <QApplication>

#include <functional>

namespace brv {

class SafeApplication : public QApplication
{
public:
    SafeApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// The words for an exception: "недостаточно памяти" for a failed allocation, else the
// exception's own text in Russian.
QString exceptionText(const std::exception &failure);

// Says a failure that ended an operation: a message box (when `box`), and standard error.
void reportFailure(const QString &reason, bool box = true);

// Runs a program's start before its event loop: an exception there is said the same way and
// ends the program with exit code 1.
int runSafely(const std::function<int()> &body, bool box = true);

} // namespace brv
