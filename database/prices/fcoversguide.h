#pragma once
#include "database/app/masterdetaildialog.h"

class QAction;
class QLabel;
class QPushButton;
class QTableView;

namespace brv {

// The guide of part processings and, below, the materials that the current processing
// consumes, each with its quantity formula.
class FCoversGuide : public MasterDetailDialog
{
    Q_OBJECT
public:
    FCoversGuide();
    ~FCoversGuide() override;

    QTableView *CoverBase;
    QTableView *CoverAdd;
    QPushButton *BCoverTypes;
    QPushButton *RunVar;
    QPushButton *Close;
    QAction *deleteBaseItemAction;
    QAction *deleteAddItemAction;

public slots:
    void SetCoverTypes();
    void ShowVariable();

protected:
    void detailLoaded(ReferenceTable *table) override;

private:
    void fillProcessingTypes();
};

} // namespace brv
