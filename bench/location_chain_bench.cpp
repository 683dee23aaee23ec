// The cost of a location chain in a document, the curve behind the bound on chains that the
// document check puts on files (editor/core/documentcheck.h). Earlier builds added one factor
// to an object's location with every move, turn, mirror or copy; their documents hold chains
// as long as an object was moved. For each chain length the benchmark writes a document of
// objects whose boxes are placed by chains of that many factors, as those builds wrote them,
// in both forms, and measures in a process of its own for each form:
//   - the kernel's own reader (no check of the editor): time, peak memory and the stack it
//     takes (it prepends every factor to the product read so far, by recursion over it);
//   - meshing the chained shape as the view does, and saving the document again, as read;
//   - the editor's opening (checks, reading, the chains composed) and its next save: the
//     time, and the file size once composed.
// The figures of one run are printed together, with the ratio of each time to that of the
// shortest chain.
//
// Usage: bench_location_chain [largest chain, default 16000] [objects, default 1]
// (chains of 1,000, 2,000, 4,000, 5,000, 5,001, 8,000, 16,000, 32,000 factors up to the largest)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "editor/core/objectlayout.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/shapemotion.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BinDrivers_DocumentRetrievalDriver.hxx>
#include <XmlDrivers_DocumentRetrievalDriver.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TDocStd_Application.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Trsf.hxx>

#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// The chain an earlier build left on an object moved `factors` times by one step each.
TopLoc_Location movedChain(int factors, int object)
{
    TopLoc_Location chain;
    for (int i = 0; i < factors; ++i) {
        gp_Trsf step;
        step.SetTranslation(gp_Vec(1, object, 0));
        chain = chain * TopLoc_Location(step);
    }
    return chain;
}

void writeDocument(const QString &path, int factors, int objects)
{
    Handle(TDocStd_Document) document;
    newOcafDocument(document, formatTypeForFile(path));
    prepareObjectRoot(document->Main());
    for (int i = 0; i < objects; ++i) {
        const TDF_Label object = newObjectLabel(document->Main(), QStringLiteral("Box"));
        setObjectName(object, QStringLiteral("b%1").arg(i));
        // Put in place as those builds did, without composing: the writer takes it as it is.
        setObjectShape(object, BRepPrimAPI_MakeBox(gp_Pnt(0, i * 20, 0), 10, 10, 10).Shape().Located(movedChain(factors, i)));
    }
    QString error;
    if (!saveOcafDocument(document, path, &error))
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
    closeOcafDocument(document);
}

double seconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// Runs work on a thread of a large stack that no page of which is taken before; the bytes
// of the stack it came to use (the pages it touched).
size_t stackUsed(const std::function<void()> &work)
{
    const size_t size = 1024u << 20;
    void *stack = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (stack == MAP_FAILED) {
        work();
        return 0;
    }
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, stack, size);
    pthread_t thread;
    std::function<void()> job = work;
    pthread_create(
        &thread, &attributes,
        [](void *argument) -> void * {
            (*static_cast<std::function<void()> *>(argument))();
            return nullptr;
        },
        &job);
    pthread_join(thread, nullptr);
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident(size / page);
    size_t touched = 0;
    if (mincore(stack, size, resident.data()) == 0)
        for (unsigned char r : resident)
            touched += r & 1;
    munmap(stack, size);
    return touched * page;
}

long peakMegabytes()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Child: the kernel's reader alone on the file, then meshing and saving what it read.
int kernelRun(const QString &path)
{
    const TDocStd_FormatTypes format = formatTypeForFile(path);
    Handle(TDocStd_Document) document = new TDocStd_Document(storageFormatName(format));
    Handle(PCDM_RetrievalDriver) reader;
    if (format == BinaryFormatType)
        reader = new BinDrivers_DocumentRetrievalDriver();
    else
        reader = new XmlDrivers_DocumentRetrievalDriver();
    double read = 0;
    const size_t stack = stackUsed([&] {
        read = seconds([&] {
            reader->Read(TCollection_ExtendedString(path.toUtf8().constData(), true), document, frameworkApplication());
        });
    });
    if (reader->GetStatus() != PCDM_RS_OK) {
        std::printf("unread\n");
        return 1;
    }
    static_cast<CDF_Application &>(*frameworkApplication()).Open(document);
    const TDF_Label object = objectLabel(document->Main(), 1);
    const double mesh = seconds([&] { BRepMesh_IncrementalMesh(objectShape(object), 0.01, Standard_False, 0.5); });
    const QString again = path + QStringLiteral(".again.") + QFileInfo(path).suffix();
    QString error;
    const double save = seconds([&] {
        if (!saveOcafDocument(document, again, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
    });
    std::printf("%.3f %.3f %.3f %ld %zu\n", read, mesh, save, peakMegabytes(), stack / 1024);
    return 0;
}

// Child: the editor's opening and its next save.
int editorRun(const QString &path)
{
    Handle(TDocStd_Document) document;
    QString error;
    const double open = seconds([&] { openOcafDocument(document, path, formatTypeForFile(path), &error); });
    if (document.IsNull()) {
        std::printf("refused %.3f %s\n", open, qPrintable(error));
        return 0;
    }
    const QString again = path + QStringLiteral(".composed.") + QFileInfo(path).suffix();
    const double save = seconds([&] { saveOcafDocument(document, again); });
    const bool composed = !isChainedLocation(objectShape(objectLabel(document->Main(), 1)).Location());
    std::printf("opened %.3f %.3f %lld %d %ld\n", open, save, QFileInfo(again).size(), composed ? 1 : 0, peakMegabytes());
    return 0;
}

struct Child
{
    QByteArray output;
    bool ok = false;
};

Child runChild(const char *self, const char *mode, const QString &path)
{
    Child child;
    int pipes[2];
    if (pipe(pipes) != 0)
        return child;
    const QByteArray file = path.toLocal8Bit();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipes[1], 1);
        close(pipes[0]);
        execl(self, self, mode, file.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(pipes[1]);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipes[0], buffer, sizeof buffer)) > 0)
        child.output.append(buffer, int(got));
    close(pipes[0]);
    int status = 0;
    child.ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    child.output = child.output.trimmed();
    return child;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--kernel") == 0)
        return kernelRun(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--editor") == 0)
        return editorRun(QString::fromLocal8Bit(argv[2]));
    const int largest = argc > 1 ? std::atoi(argv[1]) : 16000;
    const int objects = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    QTemporaryDir work;
    std::printf("objects of a document: %d; times in seconds, memory in MB, stack in KB\n", objects);
    std::printf("%8s %4s %9s | %8s %7s %8s %6s %8s | %s\n", "factors", "form", "file KB", "k.read", "k.mesh", "k.save",
                "k.MB", "k.stack", "editor: open, save, composed file KB");
    double firstRead[2] = {0, 0};
    for (const int factors : {1000, 2000, 4000, 5000, 5001, 8000, 16000, 32000}) {
        if (factors > largest)
            break;
        for (int form = 0; form < 2; ++form) {
            const QString path = work.filePath(QStringLiteral("chain%1.%2").arg(factors).arg(form ? "bin" : "xml"));
            writeDocument(path, factors, objects);
            const Child kernel = runChild(argv[0], "--kernel", path);
            const Child editor = runChild(argv[0], "--editor", path);
            const QList<QByteArray> k = kernel.output.split(' ');
            const QList<QByteArray> e = editor.output.split(' ');
            QByteArray editorText = editor.output;
            if (e.value(0) == "opened")
                editorText = e.value(1) + " s, " + e.value(2) + " s, " + QByteArray::number(e.value(3).toLongLong() / 1024)
                             + " KB" + (e.value(4) == "1" ? "" : " (not composed)");
            const double read = k.value(0).toDouble();
            if (firstRead[form] == 0)
                firstRead[form] = read;
            std::printf("%8d %4s %9lld | %8.3f %7.3f %8.3f %6s %8s | %s   (read x%.1f)\n", factors, form ? "bin" : "xml",
                        QFileInfo(path).size() / 1024, read, k.value(1).toDouble(), k.value(2).toDouble(),
                        k.value(3).constData(), k.value(4).constData(), editorText.constData(), read / firstRead[form]);
            std::fflush(stdout);
        }
    }
    return 0;
}
