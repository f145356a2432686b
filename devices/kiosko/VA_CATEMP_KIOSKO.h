#pragma once
// The kiosk companies window: one row of [CATALOGO EMPRESAS KIOSKO] per payroll company served by
// the web kiosk, with how to reach its kiosk database. The record bar browses the table and loads
// the bound boxes; the window saves the row itself, with the password sealed, so no statement
// text and no box ever carries it.
#include "core/ui/ConexionEmpresa.h"

#include <QWidget>

class nRecordset;

namespace kv::devices {

// The boxes nText1(index) are the shared company connection boxes and the date of its update.
class VA_CATEMP_KIOSKO : public QWidget, public ui::ConexionEmpresa {
    Q_OBJECT
public:
    explicit VA_CATEMP_KIOSKO(QWidget* parent = nullptr);

    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nBarra1_Imprimir();
    // The listing of every kiosk company.
    static void Reporte();

protected:
    void closeEvent(QCloseEvent* e) override;
};

} // namespace kv::devices
