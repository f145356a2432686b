#pragma once
// The window of the absence import from YORP: the date range, the concept table and the
// "Importar" button (the work is ImportaYorp's).
#include "payroll/sync/ImportaYorp.h"

#include <QWidget>
#include <array>

class nButton;
class nGrid;
class nNavigation;
class nText;

class UT_IMPORTAYORP : public QWidget {
    Q_OBJECT
public:
    explicit UT_IMPORTAYORP(QWidget* parent = nullptr);

    // Fills the concept table with its rows.
    void FillGrid();
    // The concept table as the grid holds it.
    QList<ImportaYorp::Concepto> tabla() const;
    // The import; false when nothing was imported.
    bool nButton1_Click();
    void nNavigation1_Click(int button);

    enum Columna { ColConc = 1, ColDesc = 2, ColClave = 3, ColDescripcion = 4 };
    std::array<nText*, 2> nText1{}; // "Inicio", "Fin"
    nGrid* nGrid1 = nullptr;
    nButton* nButton1 = nullptr;
    nNavigation* nNavigation1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
};
