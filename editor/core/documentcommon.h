#pragma once
// The MDI sub-window of one open drawing: its framework document, the OCCT viewer and
// interactive context that show the document, four views in a two-by-two splitter
// layout, the view filter of object categories, the modified flag and the file name.

#include "common/filestamp.h"

#include <QBitArray>
#include <QMdiSubWindow>
#include <QString>

#include <AIS_InteractiveContext.hxx>
#include <TDocStd_Document.hxx>
#include <V3d_Viewer.hxx>

class DocumentCommon;
class DocumentView;
class InteractiveBuilder;
class PreviewView2;
class QSplitter;

// What a document window needs of the main window that holds it.
class DocumentHost
{
public:
    virtual ~DocumentHost() = default;
    // Enables the zoom, pan and rotation actions.
    virtual void setNavigationEnabled(const bool &enabled) = 0;
    // Saves the given window under its file name, or through the save-as dialog when it
    // has none. The window is no longer modified when it was saved.
    virtual void saveDocumentWindow(DocumentCommon *window) = 0;
    // The save-as dialog for the window, then the write; true when it was written.
    virtual bool saveDocumentWindowAs(DocumentCommon *window) = 0;
};
DocumentHost *documentHost();
void setDocumentHost(DocumentHost *host);

class DocumentCommon : public QMdiSubWindow
{
    Q_OBJECT
public:
    // An empty file name makes a new document; otherwise the file of that name is read in
    // the form its content holds. singleView shows view 0 alone. The file is read, and its
    // bodies are meshed and shown, on threads of their own while the events are looked at
    // (kernelstop::runLooking): Escape, or a termination signal of a batch run, stops the
    // opening, and openError() says so (openingStoppedText).
    DocumentCommon(QWidget *parent, const QString &fileName, const bool &singleView);
    ~DocumentCommon() override;

    static constexpr int ViewFilterSize = 21;

    QString fileName() const { return m_fileName; }
    // Stores the file name; title "Чертеж '<name>'".
    void setFileName(const QString &fileName);
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    // The reason when the file named at construction could not be read; empty otherwise.
    QString openError() const { return m_openError; }

    const Handle(TDocStd_Document) &document() const { return m_document; }
    const Handle(V3d_Viewer) &viewer() const { return m_viewer; }
    const Handle(AIS_InteractiveContext) &context() const { return m_context; }
    DocumentView *view(int index) const { return index >= 0 && index < 4 ? m_views[index] : nullptr; }
    DocumentView *activeView() const { return m_activeView; }
    InteractiveBuilder *builder() const { return m_builder; }
    PreviewView2 *controller() const { return m_controller; }
    double lineWidth() const { return m_lineWidth; }
    QBitArray viewFilter() const { return m_viewFilter; }

    bool hasSelection() const;
    // Shows the objects whose category bit is set and erases those whose bit is clear;
    // objects without a category in 1..21 stay as they are. The viewer is not updated.
    void applyViewFilter();
    void setViewFilter(const QBitArray &filter);
    bool showWireframe();
    void showHiddenLines();
    // The stored texture of every object.
    void applyTextures();
    // value 0..10: transparency value / 10 on the selected objects (all displayed ones when
    // nothing is selected) that have no transparency of their own.
    void setTransparency(const uchar &value);
    // Width of every displayed object's lines; widths <= 0 and the current one change nothing.
    void setLineWidth(const double &width);
    void selectAll();
    void unselectAll();
    void updateViewer();
    void resetViews();
    void fitAllViews();
    void fitActiveView();
    void viewAxo();
    void viewFront();
    void viewTop();
    void viewRight();
    void viewLeft();
    void viewBack();
    void viewBottom();
    void setProjection(const double &dx, const double &dy, const double &dz);
    void projection(double &dx, double &dy, double &dz);
    void startRayTracing(const bool &fast);
    void stopRayTracing();
    void applyPerspective();
    // single true: the active view alone; false: four equal quarters.
    void setMultipleViews(const bool &single);
    // Writes the document to target (format after its suffix); on success the window takes
    // the name and is no longer modified. A target that is the window's own file (by any
    // path) and was changed on the disk since the window read or last wrote it is not
    // written over unasked: the user overwrites it, saves under another name (then the
    // window has that name) or cancels; a run nobody watches refuses. False with the reason
    // in *error, which stays empty when the user cancelled.
    bool saveTo(const QString &target, QString *error = nullptr);
    // The window's file as the window last read or wrote it.
    const brv::FileStamp &diskStamp() const { return m_diskStamp; }

public slots:
    void onActivateView();

signals:
    // The view filter was set anew (the main window's switches follow it).
    void viewFilterChanged();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void openOrCreateDocument(const QString &fileName);
    // Shows the document's objects in a new context of the viewer; why the user stopped it,
    // or an empty text.
    QString showDocument();
    // The file named could not be opened for the reason: the window forgets its name (a
    // save cannot put the empty stand-in document in its place) and says why.
    void forgetFile(const QString &reason);
    void displayLabelsInMode(int mode);

    QSplitter *m_mainSplitter = nullptr;
    QSplitter *m_topSplitter = nullptr;
    QSplitter *m_bottomSplitter = nullptr;
    DocumentView *m_views[4] = {};
    DocumentView *m_activeView = nullptr;
    bool m_modified = true;
    double m_lineWidth = 1.0;
    QString m_fileName;
    brv::FileStamp m_diskStamp;
    QString m_openError;
    QBitArray m_viewFilter;
    Handle(TDocStd_Document) m_document;
    Handle(V3d_Viewer) m_viewer;
    Handle(AIS_InteractiveContext) m_context;
    InteractiveBuilder *m_builder = nullptr;
    PreviewView2 *m_controller = nullptr;
};
