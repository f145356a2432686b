#pragma once
// What a backup, restore or repair that was killed part-way leaves behind, found and settled:
// rolled back when the company's database was not yet replaced, finished when it was. Each
// function answers the Spanish lines that say what was found and what was done (none when there
// was nothing to settle).
#include "controls/nConnection.h"

#include <QString>
#include <QStringList>
#include <functional>

class nAdo;

namespace kv::maintenance {

// Endings of the files a swap of an SQLite company file makes beside it.
inline constexpr const char* kFinAparte = ".Respaldo";     // the old file, kept until the new one checks
inline constexpr const char* kFinRecupera = ".Recupera";   // a restored file not yet swapped in
inline constexpr const char* kFinReparacion = ".Reparacion"; // a rebuilt file not yet swapped in
inline constexpr const char* kFinCompacta = ".Compacta";   // a compacted file not yet swapped in
// A volume of a backup being written, and the mark that every volume was written and checked;
// each name carries its company first ("x.gz." + marcaDeEmpresa + kFinVolumenNuevo).
inline constexpr const char* kFinVolumenNuevo = ".kvnuevo";
inline constexpr const char* kFinRespaldoListo = ".kvlisto";
// The working files of a backup or restore beside an SQLite company file: its name and this.
inline constexpr const char* kFinTrabajo = ".kvtrabajo";
// Schemas of a PostgreSQL restore: the restored one before the swap, the old one after it.
inline constexpr const char* kFinEsquemaNuevo = "_kvnuevo";
inline constexpr const char* kFinEsquemaAparte = "_kvrespaldo";
// The note beside an SQLite company that a restore writes as it swaps its file: which backup the
// company takes. A start that finds the old file left tells it; the note goes with the old file.
inline constexpr const char* kFinOrigen = ".kvorigen";
// The same note on a server company: the comment of the restored schema, after this start.
inline constexpr const char* kNotaOrigen = "kronvale recuperado: ";
// The file beside an SQLite company that a running operation holds locked (see EnCurso).
inline constexpr const char* kFinEnCurso = ".kvencurso";

// Working files of one run: each is removed (with its SQLite journals) when taken, and again
// when the run ends or borra() is called.
class ArchivosDeTrabajo {
public:
    ArchivosDeTrabajo() = default;
    ArchivosDeTrabajo(const ArchivosDeTrabajo&) = delete;
    ArchivosDeTrabajo& operator=(const ArchivosDeTrabajo&) = delete;
    ~ArchivosDeTrabajo() { borra(); }
    QString operator()(const QString& archivo);
    // All of them, but those in salvo (which stay this run's).
    void borra(const QStringList& salvo = {});

private:
    QStringList m_archivos;
};

// A backup, restore, repair or year split at work on a company, marked alive while it runs by
// a lock the system drops when its process dies: a locked file beside an SQLite company file (its
// name and kFinEnCurso); for a server company a session advisory lock on the server, keyed by the
// company's schema on the company database, or by the database's name on the server's
// maintenance database (the repair, which replaces the whole database). Operations hold it
// shared, so several may run; the settling of leftovers holds it exclusively, and only when no
// operation holds it, so that it never removes what a running one works with.
class EnCurso {
public:
    // What an operation that cannot take its mark says; it does not start. A mark file this user
    // may not open (another user's, in a folder that does not share it) is named as such.
    QString sinMarca() const;

    // The company open on c.
    explicit EnCurso(nConnection& c);
    // An SQLite company file.
    explicit EnCurso(const QString& archivo);
    // A server database, from a connection on the server's maintenance database.
    EnCurso(nConnection& servidor, const QString& base);
    ~EnCurso();
    EnCurso(const EnCurso&) = delete;
    EnCurso& operator=(const EnCurso&) = delete;

    // How every operation starts: the company held exclusively when no operation is at work on
    // it, asienta called (sola: whether it was had so, and only then may it remove what earlier
    // runs left), then held shared as this run's mark until termina(). False when the mark could
    // not be taken: the operation does not start.
    bool empieza(const std::function<void(bool sola)>& asienta);
    // A working file of this run (removed now when an earlier one left it): it goes at the end,
    // always before the mark.
    QString trabajo(const QString& archivo) { return m_trabajo(archivo); }
    // The working files of this run removed now, but those kept.
    void borraTrabajo(const QStringList& salvo = {}) { m_trabajo.borra(salvo); }
    // How every operation ends: its working files go, then its mark. Also when this object goes.
    void termina();

    // For the settling at a sign-in: the exclusive hold alone, never waiting for a live operation
    // (a server session of a process just killed is given two seconds to close); true when no
    // operation holds the company. Let go with termina().
    bool exclusivaSiLibre();

private:
    bool compartidaEsperando();
    void sueltaBloqueo();

    nConnection* m_c = nullptr;
    QString m_archivo;
    qint64 m_clave = 0;
    int m_fd = -1;
    bool m_sinPermiso = false; // the mark file was refused to this user
    bool m_exclusiva = false, m_compartida = false;
    ArchivosDeTrabajo m_trabajo;
};

// A short name of the company on c, the same on every station (its file, or its server, database
// and schema): the volumes a backup is writing and their mark carry it, so that the settling of
// one company never touches another's in a shared backup folder.
QString marcaDeEmpresa(nConnection& c);
// What a volume's or mark's name carries of its company: "." + marca, nothing when marca is empty.
QString finDeEmpresa(const QString& marca);

// The program's working folder in the data folder ("trabajo"), readable by this user only;
// empty when it cannot be made so.
QString carpetaDeTrabajo();

// Where a backup or restore of the company on c writes its working files (a copy of the
// company among them), never in the shared temporary folder: beside an SQLite company file,
// under its name + kFinTrabajo + terminacion; for a server company, in the program's working
// folder (readable by this user only), under the database's name and a hash of the server,
// database and schema, so that two companies never share them. Empty when that folder cannot
// be made private.
QString trabajoDeEmpresa(nConnection& c, const QString& terminacion);

// Whether an SQLite file opens, passes the engine's quick check and holds the installation table.
bool BaseSqliteSana(const QString& archivo);

// The files beside an SQLite company file. abierta: the company is open on it, so the file is
// never put back from the old copy here (the swap itself does it with the file closed). nuevos:
// the new files that never took the company's name are removed too (not by a swap under way).
QStringList AsientaArchivoSqlite(const QString& archivo, bool abierta, bool nuevos = true);
// The restore's schemas of the company database of c (open on that database).
QStringList AsientaEsquemasPg(nConnection& c);
// The working files a backup or restore of the server company on c left in the working folder.
QStringList AsientaTrabajoPg(nConnection& c);
// The copies a repair of base was building ("_F" and its date and time), from a connection on
// another database of the server; one still in use is left to its repair.
QStringList AsientaCopiasPg(nConnection& servidor, const QString& base);
// The databases a repair of base set aside ("_R" and its date and time), from a connection on
// another database of the server.
QStringList AsientaBasesPg(nConnection& servidor, const QString& base);
// The volumes of backups in a folder that were not yet put under their names: those carrying
// empresa (marcaDeEmpresa), or every one when it is empty.
QStringList AsientaRespaldos(const QString& carpeta, const QString& empresa = QString());

// Everything above for the company the connection control is set to, before it connects (the
// file or database may be missing until then) ... Both leave what a running operation holds
// (EnCurso) for a later start.
QStringList AsientaAntesDeAbrir(nAdo& ado);
// ... and once connected (the restore's schemas and working files, a year split that did not
// end, and the volumes in the last backup's folder).
QStringList AsientaAlAbrir(nConnection& c);

// Shows the lines in one box; nothing when there are none.
void AvisaSobrantes(const QStringList& lineas, const QString& titulo = QString());

} // namespace kv::maintenance
