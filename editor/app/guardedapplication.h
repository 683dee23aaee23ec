#pragma once
// The editor's application object: every delivered event is guarded, so that a failure of
// the geometry kernel that escapes an event handler is reported in a box and the event
// loop goes on.

#include <QApplication>
#include <QString>

class Standard_Failure;

class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The box text for a kernel failure (numbered heading, details, the closing sentence)
    // and for any other exception (null failure).
    static QString failureText(const Standard_Failure *failure);

private:
    static void reportFailure(const Standard_Failure *failure);
};
