#pragma once
#include <QDialog>

class QListWidget;
class QPushButton;
class QStackedWidget;

namespace brv {
class DeliveryWidget;
class FirmPage;
class FirminfoWidget;
class LiftingWidget;
class RiggingWidget;
} // namespace brv

// "Информация о фирме": the firm's requisites and salons, and its delivery, lifting and
// installation prices, on four pages chosen in the column of icons. A page is created the
// first time it is shown; Apply and the question on closing cover every created page.
class FFirms : public QDialog
{
    Q_OBJECT
public:
    explicit FFirms(const int &page);

    QListWidget *selectCategory = nullptr;
    QStackedWidget *categorys = nullptr;
    QPushButton *Apply = nullptr;
    QPushButton *Close = nullptr;
    brv::FirminfoWidget *firmInfo = nullptr;
    brv::DeliveryWidget *delivery = nullptr;
    brv::LiftingWidget *lifting = nullptr;
    brv::RiggingWidget *rigging = nullptr;

public slots:
    void setCurrentWidget(int aIndex);
    void closeEvent(QCloseEvent *event) override;
    void ApplyChanges(bool exit);
    void ApplyChanges() { ApplyChanges(false); }
    void enableApply();
    void reject() override;

private:
    QList<brv::FirmPage *> createdPages() const;
};
