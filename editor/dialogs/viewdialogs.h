#pragma once
// What a document shows: the view filter (one check box per element category) and the
// saved views of the settings database, chosen to look at or to save pictures of.

#include <QDialog>
#include <QVector>

#include <functional>

class DocumentCommon;
class MacroAnalizer;
class QCheckBox;
class QComboBox;
struct ViewPreset;

// The check box texts of the 21 view-filter categories, bit 0 first.
const QStringList &viewFilterCategoryNames();

// One check box per category; OK gives the document a new filter. Deletes itself on close.
class ViewFilterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ViewFilterDialog(DocumentCommon *document);

public slots:
    void execandquit();

private:
    DocumentCommon *m_document;
    QVector<QCheckBox *> m_boxes;
};

// A list of the saved views; OK turns the document's active view to the chosen one (its
// direction and its filter). Without saved views a warning, and the dialog ends rejected
// as soon as it is run. Deletes itself on close.
class ViewByListDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ViewByListDialog(DocumentCommon *document);
    int exec() override;

public slots:
    void execandquit();

private:
    DocumentCommon *m_document;
    QComboBox *m_list = nullptr;
};

// One check box per saved view; OK hands the views in the order they were ticked to the
// project save. The caller deletes it after exec.
class SaveByListDialog : public QDialog
{
    Q_OBJECT
public:
    // The save of the project with a picture of each chosen view (positions in the saved
    // view array); true when it succeeded. Set by the library that writes projects.
    using ProjectSave = std::function<bool(MacroAnalizer *commands, bool mode, const QVector<int> &views)>;
    static void setProjectSave(const ProjectSave &save);

    SaveByListDialog(MacroAnalizer *commands, bool mode);
    int exec() override;
    const QVector<int> &chosen() const { return m_chosen; }

public slots:
    void YesNoChanged(bool checked);

private slots:
    void save();

private:
    MacroAnalizer *m_commands;
    bool m_mode;
    QVector<int> m_chosen;
    bool m_hasViews = false;
};

// Registers "ViewFilterDialog", "ViewByListDialog" and, with the project save of
// projectsave.h, "SaveByListDialog" with the command layer.
void registerViewDialogs();
