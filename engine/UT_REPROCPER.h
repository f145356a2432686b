#pragma once
// Rebuilds the hour-permit marks of the day rows from the incidences that carry hours, with
// the counters of rows read and day rows written.
#include <QDialog>
#include <array>

class nLabel;
class nNavigation;

class UT_REPROCPER : public QDialog {
    Q_OBJECT
public:
    explicit UT_REPROCPER(QWidget* parent = nullptr);

    // The bar's buttons: 4 runs the rebuild, 0 cancels a run or closes the window.
    void nNavigation1_Click(int button);
    void Reprocesa_Permisos();

    nNavigation* nNavigation1 = nullptr;
    std::array<nLabel*, 2> nLabel3{}; // rows read, day rows written
    bool cancelado() const { return m_cancelar; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    nLabel* m_caption = nullptr;
    bool m_cancelar = false;
};
