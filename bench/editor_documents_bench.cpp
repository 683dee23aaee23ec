// Saving and opening documents of many bodies in the real editor, run as batch runs from a
// copy of the application folder. For each count of boxes: one run builds them, shows them
// and saves the document as XML and as binary (each save timed by the macro itself); then one
// run opens the XML file and one the binary file (the opening timed by the macro: reading,
// the checks of the file and showing every body, meshed for picking). Prints the times, the
// ratio of each opening to the save of its form, and the peak memory of each opening against
// that of the run that built the document in place.
//
// Usage: bench_editor_documents [application folder, default the build's] [counts, default 1000 20000]

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool copyFolder(const QString &from, const QString &to)
{
    QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

struct Run
{
    QString log;
    long peakMegabytes = 0;
    bool ok = false;
};

// The editor on a macro, its history read from its standard error; the peak memory of that
// run alone from the kernel's account of the waited-for child.
Run runEditor(const QString &appFolder, const QString &work, const QString &name, const QString &program)
{
    Run run;
    const QString macro = work + QLatin1Char('/') + name + QStringLiteral(".smac");
    const QString errors = work + QLatin1Char('/') + name + QStringLiteral(".log");
    QFile file(macro);
    if (!file.open(QIODevice::WriteOnly))
        return run;
    file.write(program.toUtf8());
    file.close();
    const QByteArray editor = (appFolder + QStringLiteral("/Brelvik")).toLocal8Bit();
    const QByteArray argument = macro.toLocal8Bit(), log = errors.toLocal8Bit();
    const pid_t child = fork();
    if (child == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("QT_LOGGING_RULES", "brelvik.history=true", 1);
        const int out = open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(out, 2);
        execl(editor.constData(), editor.constData(), argument.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return run;
    run.peakMegabytes = usage.ru_maxrss / 1024;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    QFile written(errors);
    if (written.open(QIODevice::ReadOnly))
        run.log = QString::fromUtf8(written.readAll());
    return run;
}

double figure(const QString &log, const QString &name)
{
    const QRegularExpressionMatch match = QRegularExpression(name + QStringLiteral(" (\\d+) ms")).match(log);
    return match.hasMatch() ? match.captured(1).toDouble() / 1000 : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString built = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(BRV_APP_DIR);
    QList<int> counts;
    for (int i = 2; i < argc; ++i)
        counts << QString::fromLocal8Bit(argv[i]).toInt();
    if (counts.isEmpty())
        counts = {1000, 20000};
    QTemporaryDir work;
    const QString appFolder = work.path() + QStringLiteral("/app");
    if (!copyFolder(built, appFolder)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(built));
        return 1;
    }
    std::printf("application folder: %s\n", qPrintable(built));
    const QString timed = QStringLiteral("var t = new Date().getTime();\n%1;\nhistory('%2 ' + (new Date().getTime() - t) + ' ms');\n");
    for (const int count : counts) {
        const QString xml = work.path() + QStringLiteral("/boxes%1.xml").arg(count);
        const QString bin = work.path() + QStringLiteral("/boxes%1.bin").arg(count);
        const Run build = runEditor(appFolder, work.path(), QStringLiteral("build%1").arg(count),
                                    QStringLiteral("newdoc();\nvar b = new Date().getTime();\n"
                                                   "for (var i = 0; i < %1; i++) box(i * 10, 0, 0, i * 10 + 5, 5, 5, 'b' + i);\n"
                                                   "volume('b0');\nhistory('built ' + (new Date().getTime() - b) + ' ms');\n")
                                            .arg(count)
                                        + timed.arg(QStringLiteral("savedoc('%1')").arg(xml), QStringLiteral("saved xml"))
                                        + timed.arg(QStringLiteral("savedoc('%1')").arg(bin), QStringLiteral("saved bin"))
                                        + QStringLiteral("quit();\n"));
        const Run openXml = runEditor(appFolder, work.path(), QStringLiteral("openxml%1").arg(count),
                                      timed.arg(QStringLiteral("loaddoc('%1')").arg(xml), QStringLiteral("opened"))
                                          + QStringLiteral("quit();\n"));
        const Run openBin = runEditor(appFolder, work.path(), QStringLiteral("openbin%1").arg(count),
                                      timed.arg(QStringLiteral("loaddoc('%1')").arg(bin), QStringLiteral("opened"))
                                          + QStringLiteral("quit();\n"));
        if (!build.ok || !openXml.ok || !openBin.ok) {
            std::printf("%d boxes: a run failed\n%s\n%s\n%s\n", count, qPrintable(build.log.right(800)),
                        qPrintable(openXml.log.right(800)), qPrintable(openBin.log.right(800)));
            continue;
        }
        const double saveXml = figure(build.log, QStringLiteral("saved xml")), saveBin = figure(build.log, QStringLiteral("saved bin"));
        const double readXml = figure(openXml.log, QStringLiteral("opened")), readBin = figure(openBin.log, QStringLiteral("opened"));
        std::printf("%6d boxes: built and shown %.2f s, peak %ld MB; files xml %lld MB, bin %lld MB\n", count,
                    figure(build.log, QStringLiteral("built")), build.peakMegabytes, QFileInfo(xml).size() >> 20,
                    QFileInfo(bin).size() >> 20);
        std::printf("        xml: saved %.2f s, opened %.2f s, open/save %.2f; peak %ld MB, open/built %.2f\n", saveXml,
                    readXml, readXml / saveXml, openXml.peakMegabytes, double(openXml.peakMegabytes) / build.peakMegabytes);
        std::printf("        bin: saved %.2f s, opened %.2f s, open/save %.2f; peak %ld MB, open/built %.2f\n", saveBin,
                    readBin, readBin / saveBin, openBin.peakMegabytes, double(openBin.peakMegabytes) / build.peakMegabytes);
        std::fflush(stdout);
    }
    return 0;
}
