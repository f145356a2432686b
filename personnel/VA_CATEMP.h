#pragma once
// The payroll companies window: the rows of [CATALOGO EMPRESAS] (where each company's payroll
// database is and how to reach it) and each company's pre-payroll concept settings. The record
// bar browses the table and loads the bound boxes; the window saves the row itself, with the
// database password sealed, so that no statement text ever carries it.
#include "core/ui/ConexionEmpresa.h"

#include <QWidget>

class nRecordset;
class nText;

// The boxes nText1(index) are the shared company connection boxes and two of its own.
class VA_CATEMP : public QWidget, public ui::ConexionEmpresa {
    Q_OBJECT
public:
    explicit VA_CATEMP(QWidget* parent = nullptr);

    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nBarra1_Imprimir();

    // The six settings boxes nText2(1..6).
    nText* ajuste(int index) const { return index >= 1 && index <= 6 ? m_text2[index - 1] : nullptr; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    nText* m_text2[6] = {};
};
