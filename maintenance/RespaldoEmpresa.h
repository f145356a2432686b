#pragma once
// The backup of the open company database, window-free: an SQLite snapshot (VACUUM INTO) or a
// pg_dump custom archive, gzip-compressed and written as the volumes of the backup file. The
// backup records the schema version and every table's row count and checksum, so that the
// restore can refuse a backup of a newer program and verify what it restored.
#include "controls/nConnection.h"
#include "maintenance/MotorBases.h"
#include "maintenance/RespaldoFormato.h"
#include "maintenance/Sobrantes.h"

#include <QCryptographicHash>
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
    QString esquema;    // the company's schema inside the database
    int version = 0;    // the server's major version
    QString clientes;   // folder of the client programs that suit it (empty: those on PATH)
    QString sinCliente; // why no installed client suits it; the programs are then not run
};
// The major version of the PostgreSQL server c is on (15 for 15.10).
int versionMayorPg(nConnection& c);
// The server data of an open connection (its password is not kept there: given apart), with
// the client programs that suit its version.
ServidorPg servidorDe(nConnection& c, const QString& clave);

// The client programs a backup and a restore run (pg_dump, pg_restore, psql) must be of the
// server's major version or newer: pg_dump refuses a server newer than itself.
struct ClientePg {
    int mayor = 0;   // major version
    QString carpeta; // folder holding the programs; empty: those found on PATH
};
// The client for a server of major `servidor`: its own major when installed, else the newest
// installed above it. False, with error (Spanish, naming the version and the package to
// install), when none is.
bool eligeClientePg(const QList<ClientePg>& instalados, int servidor, ClientePg& elegido, QString& error);
// The installed clients: the folder the setting Generales/ClientePostgreSQL names, alone, when
// it is set; otherwise every raiz/<major>/bin holding pg_dump (the server packages' folders),
// and the pg_dump on PATH.
QList<ClientePg> clientesPgInstalados(const QString& raiz = QStringLiteral("/usr/lib/postgresql"));
// A client program's full name for the server s ("pg_dump" in its chosen folder).
QString programaPg(const ServidorPg& s, const QString& programa);
// The server password of the company on c: the company menu's entry of its database holds it
// (empty for SQLite, or when no entry has that database).
QString claveDelMenu(nConnection& c, const QString& menu = QString());
// Runs a PostgreSQL client program (pg_dump, pg_restore) on the server; false with error set when
// it cannot start or ends with an error. salida receives its standard output.
bool correClientePg(const QString& programa, const QStringList& argumentos, const ServidorPg& s, QString& error,
                    QByteArray* salida = nullptr);

// The record stored with a backup: program and schema version, engine and schema; then the MD5
// and size of the backup's gzip data (of a database file or an archive of the server: the same
// gzip bytes unpack to the same bytes, which the gzip's own CRC checks again) and, for a server
// company, every table's rows as the archive holds them. Records of earlier programs (form 1)
// hold instead every table's rows and checksum, read row by row.
struct RegistroRespaldo {
    double programa = 0;
    double version = 0;
    int motor = nProviderNone;
    QString esquema;
    int servidor = 0;     // a server company: the server's major version (its archive needs one as new)
    QString huella;       // MD5 of the gzip data, in hexadecimal; empty in form 1
    qint64 bytes = -1;    // their size
    QList<TablaVerificada> tablas; // the rows (form 1: and checksums) are in a
    QString texto() const;
    static bool lee(const QString& texto, RegistroRespaldo& r);
};
// What the record of an open database holds of each table (locks left out).
enum class TablasDelRegistro {
    ConSumas,  // rows and checksum: a reading of every row
    SoloFilas, // rows, as the engine counts them
    Ninguna,   // none: the data's MD5 checks a database file whole
};
// The record of an open database: versions, engine and schema, and its tables.
RegistroRespaldo registroDe(nConnection& c, TablasDelRegistro tablas = TablasDelRegistro::ConSumas);
// The tables of c whose rows, or checksum when the record has one, differ from the record (a
// missing table counts).
QStringList difiereDelRegistro(nConnection& c, const RegistroRespaldo& r);

// The MD5 and size of a backup's gzip data, taken as they go by (kv::gzip::Seen).
class HuellaDatos {
public:
    void operator()(const char* datos, qsizetype n)
    {
        m_md5.addData(QByteArrayView(datos, n));
        m_bytes += n;
    }
    // Into the record made at the backup.
    void anota(RegistroRespaldo& r);
    // Whether the data are the ones the record describes.
    bool igualA(const RegistroRespaldo& r);

private:
    QCryptographicHash m_md5{QCryptographicHash::Md5};
    qint64 m_bytes = 0;
};

struct PeticionRespaldo {
    QString destino;               // "Respaldar a:"
    QString archivo;               // "Archivo": free text of the header
    QString empresa;               // the company name of the header
    bool separar = false;          // volumes of 1,024,000 bytes
    bool compactar = false;        // SQLite: the company database is replaced by its compacted copy,
                                   // when nobody else has it open (else the backup goes without it)
    QString empleados;             // "Respaldar sólo a empleado no.": "1,3,5-12"
    bool completoEnSqlite = false; // PostgreSQL company copied whole into an SQLite database
    QString clavePg;               // the server password for pg_dump
    IDiscos* discos = nullptr;     // the system's drives when null
    std::function<void(const QString& texto, const QString& valor)> agrega; // a new log row
    std::function<void(const QString& texto)> modifica;                      // the current row's text
    std::function<void(const QString& valor)> valor;                         // the current row's value
    // Asked before each step ("copia", "compactacion" and the swap's "aparte", "cambio",
    // "comprobacion", "borrado", "compresion", "volumenes" and the volumes' own); false fails it.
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
    QString sinCompactar;    // why the company was not compacted as asked (the backup is whole)
};

// The whole backup, with its questions and closing message. The company database is read, never
// written (the compaction replaces the file by its copy through the swap, when no connection
// wrote on the company since the copy was taken).
ResultadoRespaldo RealizaRespaldo(nConnection& c, const PeticionRespaldo& p);

// The filtered copy: a new SQLite database at destino with every table of c, the employee
// tables limited to condicionNtrab's employees (a condition on NTRAB, or empty for all rows). A
// table or field the new database lacks is asked about; leaving one out sets incompleto.
bool GeneraDbFiltrada(nConnection& c, const QString& destino, const QString& condicionNtrab, bool& incompleto,
                      QString& error);
// The employee column of a table, empty when the table has none.
QString columnaEmpleado(const QString& tabla);

} // namespace kv::maintenance
