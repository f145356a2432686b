#pragma once
// The backup of the open company database, window-free: an SQLite snapshot (VACUUM INTO) or a
// pg_dump custom archive, gzip-compressed and written as the volumes of the backup file. The
// backup records the schema version and every table's row count and checksum, so that the
// restore can refuse a backup of a newer program and verify what it restored.
#include "controls/nConnection.h"
#include "maintenance/MotorBases.h"
#include "maintenance/RespaldoFormato.h"

#include <QString>
#include <functional>

namespace kv::maintenance {

// A PostgreSQL database as the client programs reach it; the password goes only into their
// environment, never on a command line.
struct ServidorPg {
    QString host;
    int port = 5432;
    QString base;
    QString usuario;
    QString clave;
    QString esquema; // the company's schema inside the database
};
// The server data of an open connection (its password is not kept there: given apart).
ServidorPg servidorDe(nConnection& c, const QString& clave);
// The server password of the company on c: the company menu's entry of its database holds it
// (empty for SQLite, or when no entry has that database).
QString claveDelMenu(nConnection& c, const QString& menu = QString());
// Runs a PostgreSQL client program (pg_dump, pg_restore) on the server; false with error set when
// it cannot start or ends with an error. salida receives its standard output.
bool correClientePg(const QString& programa, const QStringList& argumentos, const ServidorPg& s, QString& error,
                    QByteArray* salida = nullptr);

// The record stored with a backup: program and schema version, engine, schema, then one line per
// table with its rows and checksum.
struct RegistroRespaldo {
    double programa = 0;
    double version = 0;
    int motor = nProviderNone;
    QString esquema;
    QList<TablaVerificada> tablas; // the counts are in a
    QString texto() const;
    static bool lee(const QString& texto, RegistroRespaldo& r);
};
// Counts and checksums of every table (locks left out) of an open database.
RegistroRespaldo registroDe(nConnection& c);
// The tables of c whose rows or checksum differ from the record (a missing table counts).
QStringList difiereDelRegistro(nConnection& c, const RegistroRespaldo& r);

// The working files of a company's backup and restore: in the temporary folder, named after
// the database (without its folder) and a hash of its full name, so that two companies never
// share them.
QString temporalDeEmpresa(nConnection& c, const QString& terminacion);

// Working files of one run: each is removed (with its SQLite journals) when taken and again when
// the run ends, whichever way it ends.
class ArchivosDeTrabajo {
public:
    ArchivosDeTrabajo() = default;
    ArchivosDeTrabajo(const ArchivosDeTrabajo&) = delete;
    ArchivosDeTrabajo& operator=(const ArchivosDeTrabajo&) = delete;
    ~ArchivosDeTrabajo();
    QString operator()(const QString& archivo);

private:
    QStringList m_archivos;
};

struct PeticionRespaldo {
    QString destino;               // "Respaldar a:"
    QString archivo;               // "Archivo": free text of the header
    QString empresa;               // the company name of the header
    bool separar = false;          // volumes of 1,024,000 bytes
    bool compactar = false;        // SQLite: the company database is replaced by its compacted copy
    QString empleados;             // "Respaldar sólo a empleado no.": "1,3,5-12"
    bool completoEnSqlite = false; // PostgreSQL company copied whole into an SQLite database
    QString clavePg;               // the server password for pg_dump
    IDiscos* discos = nullptr;     // the system's drives when null
    std::function<void(const QString& texto, const QString& valor)> agrega; // a new log row
    std::function<void(const QString& texto)> modifica;                      // the current row's text
    std::function<void(const QString& valor)> valor;                         // the current row's value
    // Asked before each step ("copia", "compactacion", "compresion", "volumenes"); false fails it.
    std::function<bool(const QString& paso)> antesDe;
};

struct ResultadoRespaldo {
    bool ok = false;         // a backup file was written
    bool completo = false;   // and holds everything ("Proceso concluido satisfactoriamente.")
    bool cancelado = false;  // "RESPALDO CANCELADO."
    qint16 tipo = 0;
    QString destino;
    QStringList archivos;    // volumes written
    QString mensaje;
};

// The whole backup, with its questions and closing message. The company database is read, never
// written (the compaction replaces the file by its verified copy through the swap).
ResultadoRespaldo RealizaRespaldo(nConnection& c, const PeticionRespaldo& p);

// The filtered copy: a new SQLite database at destino with every table of c, the employee
// tables limited to condicionNtrab's employees (a condition on NTRAB, or empty for all rows). A
// table or field the new database lacks is asked about; leaving one out sets incompleto.
bool GeneraDbFiltrada(nConnection& c, const QString& destino, const QString& condicionNtrab, bool& incompleto,
                      QString& error);
// The employee column of a table, empty when the table has none.
QString columnaEmpleado(const QString& tabla);

} // namespace kv::maintenance
