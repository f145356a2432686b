#pragma once
// Settings of the outside transfer database (AS_CONTROL): what the window edits, loaded from and
// saved to the settings row. The password is sealed before it is stored.
#include <QString>

namespace kv::devices {

class cConfigExportaChecadas {
public:
    bool activa = false;
    bool sqlServer = false; // false: a database file
    QString ruta;           // file
    QString servidor, baseDatos, usuario, password;
    long empresa = 0;
    long dias = 0;

    void LoadData();
    // Validates (message and false when something is missing), builds and stores the value;
    // with soloRevisar it only validates.
    bool SaveData(bool soloRevisar = false, bool rutaHabilitada = true);
    // The value SaveData stores (password sealed).
    QString valor() const;
};

// Settings of the outside worker database (SQLPOSTGRES, SQLPOSTACTI).
class cConfigPostgres {
public:
    QString servidor, baseDatos, usuario, password;
    bool activa = false;

    void LoadData();
    // Stores the four fields and the flag; a field holding "|" is refused with a message.
    bool SaveData();
    // Opens a connection with the boxes' values; true and "Conexión exitosa", else the warning.
    bool Probar();
};

} // namespace kv::devices
