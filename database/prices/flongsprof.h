#pragma once
#include "database/app/masterdetaildialog.h"

class QAction;
class QPushButton;
class QTableView;

namespace brv {

// The long items guide: the profiles of the long item kinds (table `LongsProf`) and, below,
// the materials of the current profile with their prices and running-metre factors (table
// `LongsPrice`), profile rows copied and pasted through the clipboard, and the button that
// opens the long item kinds editor.
class FLongsProf : public MasterDetailDialog
{
    Q_OBJECT
public:
    FLongsProf();
    ~FLongsProf() override;

    QPushButton *LongsType;
    QPushButton *Close;
    QTableView *LongsProf;
    QTableView *LongsPrice;

    QAction *deleteProfAction;
    QAction *copyProfAction;
    QAction *pasteProfAction;
    QAction *deletePriceAction;

public slots:
    // Runs the long item kinds editor, then offers its list again.
    void setLongsType();
    void nowEditingOfProf(const QString &text);
    // Deletes the selected profiles with their price rows, unless orders use those prices.
    void deleteProfRow();
    void copyProfRow();
    void pasteProfRow();

protected:
    void detailLoaded(ReferenceTable *table) override;

private:
    void buildForm();
    void fillLongsTypes();
    // What still uses the price rows of a stored profile, as the user calls it.
    QStringList usersOfPricesOf(const QString &profileKey) const;
};

} // namespace brv
