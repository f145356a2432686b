#pragma once
// "Importar datos desde Kiosko Paylorn": the authorised vacation and incidence requests of the
// current pay period read from every kiosk database, applied, and marked applied; the concept
// settings; the connection for the supervisor file and the file exchange itself.
#include "devices/kiosko/SincronizaKiosko.h"

#include <QWidget>

class nButton;
class nCheck;
class nGrid;
class nLabel;
class nTabStrip;
class nText;

namespace kv::devices {

class KIOSKO_SINCRONIZA : public QWidget {
    Q_OBJECT
public:
    explicit KIOSKO_SINCRONIZA(QWidget* parent = nullptr);

    bool vacaciones() const;
    // Leer (5), Aplicar (9), Cambiar estatus Aplicado (10), print (6), save (4), test (3).
    void nButton1_Click(int index);
    void LoadData();
    // Save (true) or only test the connection.
    void SaveData(bool guardar);
    void Listado();
    void llenarGrid();

    nTabStrip* nTabStrip1; // "Vacaciones", "Incidencias", "Configuración"
    nTabStrip* nTabStrip2; // "Parámetros", "Base de datos"
    nLabel* nUltima;     // last read
    nLabel* nExplica;
    nText* nText8;       // period
    nText* ntext1[2];    // start and end
    nGrid* nGrid2;
    nCheck* nCheck1;     // select all
    nButton* nBoton[11];
    nText* nText2;       // justified lateness concept
    nText* nText7;       // entry omission movement
    nText* nText10;      // sanction concept
    nText* nConceptos;   // PCGKIOSKO
    nText* nText6;       // supervisor file
    nText* nBase[4];     // server, database, login, password
    kv::kiosko::SincronizaKiosko sincroniza;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void cambiaTipo();
    // 1 vacations, 2 incidences: the last of the two tabs chosen, kept while on "Configuración".
    int m_tipo = 1;
};

} // namespace kv::devices
