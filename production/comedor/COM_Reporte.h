#pragma once
// The canteen consumption report window: date range, employee selection, order and the export
// of the same range to the web kiosk.
#include <QWidget>
#include <memory>

class TCacheNomina;
class nButton;
class nNavigation;
class nText;
class tCacheCCostos;

namespace kv::production {

class COM_Reporte : public QWidget {
    Q_OBJECT
public:
    explicit COM_Reporte(QWidget* parent = nullptr);
    ~COM_Reporte() override;

    bool Reporte();
    void btnReprocesa_Click();

    // stxt(0) title, (1) and (2) dates, (3)..(9) employee selection, (10) order, (11) and (12)
    // concessionaires and dishes.
    enum Caja { Titulo = 0, Desde = 1, Hasta = 2, Empresa = 3, Nomina = 4, Ccto = 5, Depto = 6, Empleado = 7, Clase = 8,
                Puesto = 9, Orden = 10, Concesionario = 11, Platillo = 12 };
    nText* stxt[13];
    nText* Combo1; // "Imprimir": 1 all, 2 active, 3 terminated
    nText* nAgrupador;
    nNavigation* nNavigation1;
    nButton* btnReprocesa;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<tCacheCCostos> m_cctos;
    std::unique_ptr<TCacheNomina> m_nominas;
};

} // namespace kv::production
