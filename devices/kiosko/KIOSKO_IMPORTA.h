#pragma once
// "Importar incidencias de Kiosko Web Paylorn": asks the web kiosk for the authorisations of a
// date range, writes them (ImportaKiosko) and lists them in a grid that can be printed.
#include "devices/kiosko/ImportaKiosko.h"

#include <QWidget>

class nButton;
class nCheck;
class nGrid;
class nText;

namespace kv::devices {

class KIOSKO_IMPORTA : public QWidget {
    Q_OBJECT
public:
    explicit KIOSKO_IMPORTA(QWidget* parent = nullptr);

    void nImportar_Click();
    // "Actualizar": the kiosk settings.
    void nButton2_Click();
    // The listing of the grid, filtered by company and payroll type.
    void ImprimirListado();

    nText* nText1;  // period
    nText* nText3;  // from
    nText* nText4;  // to
    nText* stxt[3]; // 1 payroll type, 2 company
    nText* nText2;  // employee filter (not read)
    nText* nURL;
    nText* nEmpresa;
    nCheck* nCheck1[3]; // SSL, create users, payroll history
    nButton* nImportar;
    nButton* nImprimir;
    nButton* nButton2;
    nGrid* nGrid1;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void cargaPeriodos();
    void llenarGrid();
    kv::kiosko::ImportaKiosko m_importa;
};

} // namespace kv::devices
