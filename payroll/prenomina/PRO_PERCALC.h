#pragma once
// "Fechas de cálculos período anterior.": for each payroll type the company uses, the dates with
// which the last pre-payroll of that type was calculated. It only shows them.
#include <QDialog>

class nButton;
class nGrid;
class nLabel;

class PRO_PERCALC : public QDialog {
    Q_OBJECT
public:
    explicit PRO_PERCALC(QWidget* parent = nullptr);

    // Shows the window modally with the type's row chosen.
    static void Doit(int tipoNomina, QWidget* parent = nullptr);

    // The types in use, the requested one chosen and its periods shown.
    void cargar(int tipoNomina);
    void Buscarperiodo(int tipoNomina);
    void nGrid1_Click(long row);

    enum ColTipo { ColTipoNo = 1, ColTipoDesc = 2 };
    enum ColPeriodo { ColNo = 1, ColDesc = 2, ColIni = 3, ColFin = 4 };
    nLabel* lblCaption = nullptr;
    nGrid* nGrid1 = nullptr; // payroll types
    nGrid* nGrid2 = nullptr; // periods
    nButton* nButton1 = nullptr;

private:
    int m_tipo = 0;
};
