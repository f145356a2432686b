/*
 * Backs up the open company into a compressed file, in one or several volumes. RealizaRespaldo
 * runs a Respaldador, whose corre() settles the questions first, then makes a working copy (the
 * SQLite engine's copy, a pg_dump archive, or a new SQLite database with chosen rows), compresses
 * it, and writes the volumes under a header. That header carries a RegistroRespaldo: the copy step
 * fills it, the compression adds the size and MD5 of the data, and only then is it turned into
 * text, so those steps cannot change places. The same record can be read back and compared with a
 * database or with data. The PostgreSQL functions choose client programs that can serve the server
 * and run them.
 */
#include "maintenance/RespaldoEmpresa.h"

#include "controls/ArchivoPrivado.h"
#include "core/Ajustes.h"
#include "core/Globales.h"
#include "core/Gzip.h"
#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/Presencia.h"
#include "core/RutinasAsistencia.h"
#include "core/Schema.h"
#include "core/clsIni.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tBitacora.h"
#include "core/tUsuarios.h"
#include "core/uFiles.h"
#include "maintenance/Sobrantes.h"

#include <QCoreApplication>
#include <QDir>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QStandardPaths>

namespace kv::maintenance {

namespace {
const QString kTituloRespaldo = QStringLiteral("Respaldo de información");
const QString kModuloRespaldo = QStringLiteral("UT_RESPALDO");

// Matches by part of the name, in either case, so both "USUARIOS LOCKS" and "usuarios locks" are
// caught. The rows of that table are left out of the copies, so counting them in the record would
// make a good copy look different from its source.
bool esTablaDeBloqueos(const QString& t)
{
    return t.contains(QLatin1String("locks"), Qt::CaseInsensitive);
}

// Columns of a table in the one order every reader uses for its checksum.
QStringList columnasOrdenadas(nConnection& c, const QString& tabla)
{
    // Lower case first, then the sort: the order depends neither on how an engine spells the names
    // nor on the order in which the columns were created. "Reg_EmpCve" and "reg_empcve" fall in
    // the same place, so two databases can give the same sum.
    QStringList out;
    for (const QString& col : schema::catalogue().existingColumns(c, tabla))
        if (!col.contains(QLatin1Char('[')) && !col.contains(QLatin1Char(']'))) out << col.toLower();
    out.sort();
    return out;
}

// The division drops the remainder: 1023 bytes read as "0 Kbytes" and 2047 as "1 Kbytes".
QString kbytes(qint64 bytes)
{
    return QString::number(bytes / 1024) + QStringLiteral(" Kbytes");
}

// The engine's own text goes to error.log; the user reads the Spanish one.
QString errorAlRegistro(const QString& texto, const QString& delMotor, const QString& rutina)
{
    // A blank engine text logs nothing. The error is raised first because ManejaError is handed
    // just the module and routine, not the text. The Spanish text comes back unchanged, so callers
    // can assign it to their error in one line.
    if (!delMotor.trimmed().isEmpty()) {
        Globales::raiseErr(Globales::ErrClass::Other, 0, delMotor.trimmed());
        ManejaError(kModuloRespaldo, rutina, QString(), false);
    }
    return texto;
}

// Hours, minutes and seconds, the milliseconds cut off: 3725999 ms are 3725 s, shown as 01:02:05.
// Hours do not roll over into days; 30 hours read 30:00:00.
QString duracion(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2:%3").arg(s / 3600, 2, 10, QLatin1Char('0')).arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Employee column per table, as the filtered backup limits them.
const QList<QPair<QString, QString>>& columnasDeEmpleado()
{
    // The selection is written on NTRAB, and this list tells which column stands for it in each
    // table. A table that is not here has no employee condition and is copied whole. The list is
    // static, so the reference returned stays valid.
    static const QList<QPair<QString, QString>> t = {
        {QStringLiteral("AUDITORIA IMPRESION DE CREDENCIALES"), QStringLiteral("ITRAB")},
        {QStringLiteral("CATALOGO EMPLEADOS"), QStringLiteral("NTRAB")},
        {QStringLiteral("CATALOGO EMPLEADOS MOVIMIENTOS"), QStringLiteral("MTRAB")},
        {QStringLiteral("MOVIMIENTOS AUDITORIA"), QStringLiteral("Aud_EmpCve")},
        {QStringLiteral("MOVIMIENTOS AUSENTISMOS"), QStringLiteral("AuS_EmpCve")},
        {QStringLiteral("MOVIMIENTOS DESCANSOS"), QStringLiteral("Mov_EmpCve")},
        {QStringLiteral("PRODUCTIVIDAD"), QStringLiteral("Prod_EmpCve")},
        {QStringLiteral("REGISTRO DE VACACIONES"), QStringLiteral("Vac_EmpCve")},
        {QStringLiteral("REGISTRO INCIDENCIAS"), QStringLiteral("Inc_Empcve")},
        {QStringLiteral("REGISTRO MOVIMIENTOS"), QStringLiteral("Reg_EmpCve")},
        {QStringLiteral("REGISTRO PERMISOS"), QStringLiteral("Reg_EmpCve")},
        {QStringLiteral("REGISTRO VACACIONES"), QStringLiteral("Reg_EmpCve")},
    };
    return t;
}

// One run of the backup. It keeps references to the connection and the request, so both must
// outlive it. The result, the record and the incomplete flag build up as the steps go and corre()
// does not reset them, so use a new object for each backup.
class Respaldador {
public:
    Respaldador(nConnection& c, const PeticionRespaldo& p) : m_c(c), m_p(p), m_enCurso(c) {}

    ResultadoRespaldo corre();

private:
    bool paso(const char* nombre)
    {
        // Without a hook the step passes. On a refusal the reason stays in m_r.mensaje, and error
        // stays empty; corre() shows one or the other.
        if (!m_p.antesDe || m_p.antesDe(QString::fromLatin1(nombre))) return true;
        m_r.mensaje = QStringLiteral("Falló el paso %1.").arg(QString::fromLatin1(nombre));
        return false;
    }
    void agrega(const QString& t, const QString& v = QString()) const
    {
        // The progress callbacks are optional: without them the backup runs the same and shows no
        // progress.
        if (m_p.agrega) m_p.agrega(t, v);
    }
    void modifica(const QString& t) const
    {
        if (m_p.modifica) m_p.modifica(t);
    }
    ResultadoRespaldo cancela(const QString& mensaje = QString())
    {
        // An empty message shows just the closing notice, as when the user declines to replace a
        // file. Returning m_r lets corre() leave with "return cancela(...)" at whatever point it
        // stops.
        if (!mensaje.isEmpty()) MsgBox(mensaje, vbExclamation, kTituloRespaldo);
        MsgBox(QStringLiteral("RESPALDO CANCELADO."), vbExclamation, kTituloRespaldo);
        m_r.ok = m_r.completo = false;
        m_r.cancelado = true;
        return m_r;
    }
    bool copiaSqlite(const QString& copia, QString& error);
    bool copiaPostgres(const QString& copia, QString& error);
    bool compacta(const QString& copia, nConnection& propia, qint64 version, QString& error);
    QString conectados();
    // The company as its users know it: its name, else its file's.
    QString nombreEmpresa() const
    {
        const QString n = m_p.empresa.trimmed();
        return n.isEmpty() ? QFileInfo(m_c.databaseName()).fileName() : n;
    }

    nConnection& m_c;
    const PeticionRespaldo& m_p;
    ResultadoRespaldo m_r;
    // Filled by the copy step from the data that was copied, completed by the compression, and
    // written into the header.
    RegistroRespaldo m_registro;
    EnCurso m_enCurso; // this run's mark and working files
    // Set when a table or column was left behind or the volumes were not all written. The result
    // may still be ok then, but not completo.
    bool m_incompleto = false;
};

// The engine's count of what other connections committed on the database c holds open.
qint64 versionDeDatos(nConnection& c)
{
    // The number means something only against another reading on the same connection: it stays the
    // same there until a different connection commits. -1 says it could not be read, which
    // compacta() treats like a change.
    bool ok = false;
    const qint64 v = c.scalar(QStringLiteral("PRAGMA data_version")).toLongLong(&ok);
    return ok ? v : -1;
}

bool Respaldador::copiaSqlite(const QString& copia, QString& error)
{
    {
        // A connection of its own: the statements the open windows hold on the company's
        // connection neither stop the copy nor are stopped by it. It stays open until the
        // compaction: the engine tells it whether anyone wrote on the company in between.
        nConnection propia;
        const bool abierta = propia.openSqlite(m_c.databaseName(), false, true);
        // Read before the copy starts, so a commit made while VACUUM INTO is running also shows as
        // a change afterwards.
        const qint64 version = abierta ? versionDeDatos(propia) : -1;
        // The engine writes into an empty file and keeps its mode.
        if (!abierta || !preparaPrivado(copia) || propia.execute(QStringLiteral("VACUUM INTO ?"), {copia}) < 0) {
            error = errorAlRegistro(QStringLiteral("No se pudo copiar la base de datos."), propia.lastError().description,
                                    QStringLiteral("copiaSqlite"));
            return false;
        }
        // Compaction comes before the sign-in rows are deleted below: the file that may replace
        // the company's keeps them, and just the backup goes without.
        if (m_p.compactar && !compacta(copia, propia, version, error)) return false;
    }
    nConnection s;
    // The rows of whoever was signed in when the copy was taken would come back with a restored
    // company as sessions that no longer exist.
    if (!s.openSqlite(copia, false, true) || s.execute(QStringLiteral("DELETE FROM [USUARIOS LOCKS]")) < 0) {
        error = errorAlRegistro(QStringLiteral("No se pudo preparar la copia."), s.lastError().description, QStringLiteral("copiaSqlite"));
        return false;
    }
    // No table counts here: the size and MD5 taken during the compression vouch for the whole
    // file.
    m_registro = registroDe(s, TablasDelRegistro::Ninguna);
    // With this journal mode the rows are in the main file and no -wal remains beside it. The
    // compression reads that one file, so rows still waiting in a -wal would be lost from the
    // backup.
    s.execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    return true;
}

// The company file is replaced by its compacted copy when no connection wrote on the company since
// the copy was taken (propia held it open all along, from before the copy) and nobody else has it
// open. Otherwise the copy, whole either way, is backed up and the user is told why the company
// was not compacted: a station that signs in meanwhile never costs the backup. False only when
// the company could not be opened again.
bool Respaldador::compacta(const QString& copia, nConnection& propia, qint64 version, QString& error)
{
    modifica(QStringLiteral("Copia de seguridad terminada."));
    agrega(QStringLiteral("Depurando archivo..."));
    const QString empresa = m_c.databaseName();
    // Built on the company's own path, so it lies in the same folder as the file it is to replace.
    const QString compactada = m_enCurso.trabajo(empresa + QLatin1String(kFinCompacta));
    const QString repite = QStringLiteral(" Para un respaldo compactado, ");
    const QString compactado = QStringLiteral("respalde de nuevo con \"Compactar base de datos\" marcado.");
    QString porque;
    // A second copy, because the swap uses one up and the backup still needs the other.
    // QFile::copy does not overwrite, so a file already under that name ends here as a failure.
    if (!paso("compactacion") || !QFile::copy(copia, compactada)) {
        porque = (m_r.mensaje.isEmpty() ? QStringLiteral("No se pudo preparar la base compactada.") : m_r.mensaje) + repite + compactado;
        // The backup goes on after a refused compaction, so the refusal must not remain as the
        // result's message; its text has already passed to porque.
        m_r.mensaje.clear();
    } else if (version < 0 || versionDeDatos(propia) != version) {
        // Example: the count was 3 before the copy and is 4 now, so another connection committed
        // in between. Swapping the files would throw away what it wrote.
        porque = QStringLiteral("La base de datos cambió mientras se copiaba.") + repite
                 + QStringLiteral("pida a los demás equipos que salgan del sistema y ") + compactado + conectados();
    } else {
        // Both of this run's connections close before the swap. SQLite removes -wal and -shm when
        // the last connection closes, so if those files are still there after a failed swap,
        // someone else holds the database.
        propia.close();
        m_c.close();
        QString falla;
        const bool cambiada = CambiaArchivoSqlite(empresa, compactada, falla, m_p.antesDe);
        // The engine's files of the company left by another connection: a station has it open.
        const bool enUso = !cambiada && (QFileInfo::exists(empresa + QStringLiteral("-wal")) || QFileInfo::exists(empresa + QStringLiteral("-shm")));
        // Opened again whether or not the swap was made, as the rest of the program works on this
        // connection. This is the one failure here that cancels the backup.
        if (!m_c.openSqlite(empresa, false, true)) {
            error = falla + QStringLiteral(" No se pudo volver a abrir la base de datos.");
            return false;
        }
        // In the swap's own text the path gives way to the company's name. The absolute path is
        // replaced first: with "a.db" opened from "/d", replacing the short form first would leave
        // "/d/" in front of the name.
        if (enUso)
            porque = QStringLiteral("Otro programa la tiene abierta.") + repite
                     + QStringLiteral("cierre el sistema en todos los demás equipos y ") + compactado + conectados();
        else if (!cambiada)
            porque = falla.replace(QFileInfo(empresa).absoluteFilePath(), nombreEmpresa()).replace(empresa, nombreEmpresa()) + repite
                     + compactado + conectados();
    }
    if (!porque.isEmpty()) {
        // Said with the closing message, once the backup is written.
        m_r.sinCompactar = porque;
        modifica(QStringLiteral("Archivo no depurado."));
        return true;
    }
    modifica(QStringLiteral("Archivo depurado."));
    agrega(QStringLiteral("Copiando archivo depurado"), kbytes(QFileInfo(empresa).size()));
    return true;
}

// The other programs that have the company file open, this one never among them (a
// clock-reading station too, which signs nobody in); empty when there are none.
QString Respaldador::conectados()
{
    // The text begins with a blank line because it is added to the end of a message; with nobody
    // connected it adds nothing.
    const QStringList quienes = otrosPresentes(m_c.databaseName());
    if (quienes.isEmpty()) return QString();
    return QStringLiteral("\n\nTienen abierta la empresa:\n    ") + quienes.join(QStringLiteral("\n    "));
}

bool Respaldador::copiaPostgres(const QString& copia, QString& error)
{
    // The isolation level is handed over with the start of the transaction because PostgreSQL
    // refuses to change it once a query has run there. servidorDe makes its own queries, so it
    // goes before.
    const ServidorPg s = servidorDe(m_c, m_p.clavePg);
    // One snapshot for the archive and the record: both see the same rows.
    if (!m_c.beginTransWith(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"))) {
        error = errorAlRegistro(QStringLiteral("No se pudo copiar la base de datos."), m_c.lastError().description, QStringLiteral("copiaPostgres"));
        return false;
    }
    // A snapshot is exported from the transaction itself, never from a restore point in it.
    m_c.setWholeUnit(true);
    // Other sessions can use the exported snapshot just while this transaction is open, so it must
    // not end until pg_dump has finished.
    const QString foto = m_c.scalar(QStringLiteral("SELECT pg_export_snapshot()")).toString();
    // pg_dump writes into the empty file and keeps its mode.
    bool ok = !foto.isEmpty() && preparaPrivado(copia);
    if (ok) {
        m_registro = registroDe(m_c, TablasDelRegistro::SoloFilas);
        // The quotes make pg_dump take the schema name literally: unquoted, it would fold capitals
        // to lower case and read characters such as * as a pattern.
        const QString esquema = QLatin1Char('"') + s.esquema + QLatin1Char('"');
        // -Fc writes the archive format that pg_restore reads. Excluding the data of "usuarios
        // locks" still keeps the table itself, so the restored company has it, empty.
        ok = correClientePg(QStringLiteral("pg_dump"),
                            {QStringLiteral("-Fc"), QStringLiteral("--snapshot=") + foto, QStringLiteral("-n"), esquema,
                             QStringLiteral("--exclude-table-data=") + esquema + QStringLiteral(".\"usuarios locks\""),
                             QStringLiteral("-f"), copia},
                            s, error);
    } else {
        error = errorAlRegistro(QStringLiteral("No se pudo copiar la base de datos."), m_c.lastError().description, QStringLiteral("copiaPostgres"));
    }
    // Nothing was written, so a rollback is enough to end the snapshot. It runs after a failure
    // too; otherwise the company's connection would stay inside the transaction.
    m_c.rollbackTrans();
    m_c.setWholeUnit(false);
    return ok;
}

ResultadoRespaldo Respaldador::corre()
{
    const bool pg = m_c.provider() == nProviderPostgres;
    if (!pg && m_c.provider() != nProviderSqlite) return cancela(QStringLiteral("Proveedor no soportado."));
    // The employees kept are read as every selection box reads them; a text that is no selection
    // stops the backup before anything is written.
    QString condEmpleados;
    if (!m_p.empleados.trimmed().isEmpty()) {
        FiltroEmpleados filtro(QString(), {});
        QString texto = m_p.empleados;
        if (!filtro.seleccion(QStringLiteral("NTRAB"), texto, QStringLiteral("Respaldar sólo a empleado no."))) return cancela(filtro.error());
        // Still written on NTRAB; GeneraDbFiltrada puts each table's own column in its place.
        condEmpleados = filtro.condicionEscrita();
    }
    // The folder proposed next time; a backup whose setting was not saved says so at its end.
    const bool carpetaGuardada = RutinasAsistencia::RegisterPut(QStringLiteral("RSETUP0"), uFiles::GetPath(m_p.destino.trimmed()));

    const QString destino = destinoRespaldo(m_p.destino);
    // Set this early so that a cancelled result also tells which file was meant.
    m_r.destino = destino;
    if (!creaCarpetaPrivada(uFiles::GetPath(destino))) return cancela(QStringLiteral("No se pudo crear la carpeta ") + uFiles::GetPath(destino));
    // What a backup of this company stopped part-way left in this folder: finished or removed,
    // unless another operation is at work on it (the volumes may be its own). This run is marked alive.
    const QString marca = marcaDeEmpresa(m_c);
    if (!m_enCurso.empieza([&](bool sola) {
            if (sola) AvisaSobrantes(AsientaRespaldos(QFileInfo(destino).absolutePath(), marca), kTituloRespaldo);
        }))
        return cancela(m_enCurso.sinMarca());
    // The backup of that name stays until the new one is written and checked.
    const bool reemplazar = QFileInfo::exists(destino);
    if (reemplazar
        && MsgBox(QStringLiteral("El archivo '") + QFileInfo(destino).fileName() + QStringLiteral("' ya existe. ¿Desea reemplazarlo?"),
                  vbYesNo | vbQuestion)
               != vbYes)
        return cancela();
    // The work starts here: the questions, this one and any later, are not its time.
    RelojDeTrabajo reloj;
    reloj.start();

    const QString empleados = m_p.empleados.trimmed();
    // A selection of employees, or a PostgreSQL company asked for in SQLite, goes through the
    // filtered copy. So a PostgreSQL company gives kTipoPostgres when neither applies and
    // kTipoSqlite otherwise; an SQLite company gives kTipoSqlite in both cases.
    const bool filtrada = !empleados.isEmpty() || (pg && m_p.completoEnSqlite);
    m_r.tipo = pg && !filtrada ? kTipoPostgres : kTipoSqlite;
    const QString trabajo = trabajoDeEmpresa(m_c, m_r.tipo == kTipoPostgres ? QStringLiteral(".dump") : QStringLiteral(".db"));
    if (trabajo.isEmpty()) return cancela(QStringLiteral("No se pudo preparar la carpeta de trabajo del programa."));
    const QString copia = m_enCurso.trabajo(trabajo);
    const QString gz = m_enCurso.trabajo(copia + QStringLiteral(".gz"));
    agrega(QStringLiteral("Realizando copia de seguridad..."),
           pg ? QString() : kbytes(QFileInfo(m_c.databaseName()).size() + QFileInfo(m_c.databaseName() + QStringLiteral("-wal")).size()));
    QString error;
    bool ok = paso("copia");
    if (ok && filtrada) {
        // A whole company asked for in SQLite still gets a condition: rows of the employee tables
        // whose number is 0, negative or null do not pass it and stay out of the copy.
        const QString cond = !empleados.isEmpty() ? condEmpleados : QStringLiteral(" (NTRAB between 1 and 999999999) ");
        ok = GeneraDbFiltrada(m_c, copia, cond, m_incompleto, error);
        if (ok) {
            nConnection s;
            ok = s.openSqlite(copia, false, true);
            // The record is taken from the new file, not from the company: after a PostgreSQL
            // source it must name SQLite as the engine, since that is what a restore will find.
            if (ok) m_registro = registroDe(s, TablasDelRegistro::Ninguna);
        }
    } else if (ok) {
        ok = pg ? copiaPostgres(copia, error) : copiaSqlite(copia, error);
    }
    // An empty error means the step was refused by the hook, whose reason paso() left in
    // m_r.mensaje.
    if (!ok) return cancela(error.isEmpty() ? m_r.mensaje : error);
    modifica(QStringLiteral("Copia de archivo depurado terminada."));

    agrega(QStringLiteral("Tamaño ANTES de la compresión"), kbytes(QFileInfo(copia).size()));
    agrega(QStringLiteral("Comprimiendo información..."));
    if (!paso("compresion")) return cancela(m_r.mensaje);
    // The data's check is taken as the compression writes them: no reading of its own.
    HuellaDatos huella;
    // std::ref makes the compression feed this very object; a copy of it would take the data and
    // leave huella empty. A text returned is the failure, an empty one is success.
    if (const QString e = kv::gzip::compressFile(copia, gz, -1, std::ref(huella)); !e.isEmpty()) return cancela(e);
    // Must come before armaEncabezado: without the check, texto() would write the older "KVREG 1"
    // form with no DATOS line.
    huella.anota(m_registro);
    modifica(QStringLiteral("Tamaño DESPUÉS de la compresión"));
    if (m_p.valor) m_p.valor(kbytes(QFileInfo(gz).size()));

    // What the header calls the company's database: its name on the server, or the full path of
    // its file.
    const QString base = pg ? m_c.databaseName() : QFileInfo(m_c.databaseName()).absoluteFilePath();
    EncabezadoRespaldo enc;
    if (!armaEncabezado(enc, m_r.tipo, QDateTime::currentDateTime(), m_p.empresa.trimmed(), base, m_p.archivo, m_registro.texto(),
                        QFileInfo(gz).size(), error))
        return cancela(error);

    agrega(QStringLiteral("Copiando respaldo"));
    if (!paso("volumenes")) return cancela(m_r.mensaje);
    const ResultadoVolumenes v = CopiaRespaldo(gz, destino, m_p.separar ? 1000 : 0, enc, m_p.discos ? *m_p.discos : discosDelSistema(),
                                               [this](int vol, int pc) {
                                                   modifica(QStringLiteral("Copiando respaldo disco %1").arg(vol));
                                                   if (m_p.valor) m_p.valor(QStringLiteral("%1%").arg(pc));
                                               },
                                               reemplazar, m_p.antesDe, marca);
    m_r.archivos = v.archivos;
    if (!v.completo) m_incompleto = true;
    modifica(QStringLiteral("Copia de respaldo en el disco %1 terminada.").arg(v.archivos.size()));
    agrega(QStringLiteral("Tiempo de respaldo ") + duracion(reloj.elapsed()));
    // One volume written is enough for ok; completo also needs nothing left out. A filtered backup
    // where the user let a column go ends ok but not completo, and the closing message says it was
    // not completed.
    m_r.ok = !v.archivos.isEmpty();
    m_r.completo = m_r.ok && !m_incompleto;
    if (!m_r.completo) {
        MsgBox(QStringLiteral("El respaldo no se completó."), vbExclamation, kTituloRespaldo);
    } else {
        if (!m_r.sinCompactar.isEmpty()) {
            // What happened first: the backup is whole; then why the company was not compacted.
            MsgBox(QStringLiteral("El respaldo quedó completo y se puede recuperar, pero la base de datos de la empresa %1 no se "
                                  "compactó. ")
                           .arg(nombreEmpresa())
                       + m_r.sinCompactar,
                   vbExclamation, kTituloRespaldo);
            MsgBox(QStringLiteral("Proceso concluido: el respaldo quedó completo, sin compactar la base de datos."), vbInformation,
                   kTituloRespaldo);
        } else if (!carpetaGuardada) {
            MsgBox(QStringLiteral("Proceso concluido: el respaldo quedó completo, pero no se guardó su carpeta como la propuesta para "
                                  "el próximo respaldo."),
                   vbInformation, kTituloRespaldo);
        } else {
            MsgBox(QStringLiteral("Proceso concluido satisfactoriamente."), vbInformation, kTituloRespaldo);
        }
        // Just a complete backup is entered in the log, whichever closing message was shown.
        tBitacora().Grabar(Usuario().USER_ID, 7, 0, 0, 0, 0, 0);
    }
    return m_r;
}
} // namespace

int versionMayorPg(nConnection& c)
{
    // The server gives one number: 150010 / 10000 is 15 and 90624 / 10000 is 9. An answer that is
    // no number gives 0.
    return c.scalar(QStringLiteral("SELECT current_setting('server_version_num')")).toInt() / 10000;
}

ServidorPg servidorDe(nConnection& c, const QString& clave)
{
    ServidorPg s;
    const QSqlDatabase db = c.database();
    s.host = db.hostName();
    // With no port set on the connection, the one ServidorPg starts with stands.
    if (db.port() > 0) s.port = db.port();
    s.base = db.databaseName();
    s.usuario = db.userName();
    s.clave = clave;
    s.esquema = c.scalar(QStringLiteral("SELECT current_schema()")).toString();
    s.version = versionMayorPg(c);
    ClientePg elegido;
    // The version must be known by now, as the choice rests on it. When no client will do, the
    // explanation is kept in sinCliente and correClientePg reports it on first use. An empty
    // folder is a valid choice: the programs are then found through the PATH.
    if (eligeClientePg(clientesPgInstalados(), s.version, elegido, s.sinCliente)) s.clientes = elegido.carpeta;
    return s;
}

bool eligeClientePg(const QList<ClientePg>& instalados, int servidor, ClientePg& elegido, QString& error)
{
    error.clear();
    const ClientePg* mejor = nullptr;
    for (const ClientePg& c : instalados) {
        // pg_dump refuses a server of a newer major than its own, so older clients are passed
        // over, as are those that told no version. For server 15 with 14, 17, 16 and 15 installed:
        // 14 is skipped, 17 taken, 16 does not displace it, and 15 does. Without the 15, the 17
        // stays. Between equals the first in the list wins.
        if (c.mayor < servidor || c.mayor <= 0) continue;
        // The server's own major first; else the newest.
        if (!mejor || (c.mayor == servidor && mejor->mayor != servidor) || (mejor->mayor != servidor && c.mayor > mejor->mayor)) mejor = &c;
    }
    if (mejor) {
        elegido = *mejor;
        return true;
    }
    // For the message: each major once, without the clients that did not answer.
    QStringList hay;
    for (const ClientePg& c : instalados)
        if (c.mayor > 0 && !hay.contains(QString::number(c.mayor))) hay << QString::number(c.mayor);
    const QString instalado = hay.isEmpty() ? QStringLiteral("En este equipo no hay ninguno instalado.")
                                            : QStringLiteral("En este equipo sólo hay de la versión %1.").arg(hay.join(QStringLiteral(", ")));
    // With the server's version unknown a client of whatever known version would have been
    // accepted, so reaching this point means there is none, and no number can be suggested.
    if (servidor <= 0) {
        error = QStringLiteral("No se encontraron los programas cliente de PostgreSQL (pg_dump, pg_restore y psql). %1 Instale el "
                               "paquete postgresql-client del servidor.")
                    .arg(instalado);
        return false;
    }
    error = QStringLiteral("El servidor de PostgreSQL es de la versión %1 y sus respaldos necesitan los programas cliente de PostgreSQL "
                           "(pg_dump, pg_restore y psql) de la versión %1 o más reciente. %2 Instale el paquete postgresql-client-%1 "
                           "(en Debian o Ubuntu: sudo apt install postgresql-client-%1, del repositorio de PostgreSQL), o anote la "
                           "carpeta de esos programas en el ajuste ClientePostgreSQL de la sección Generales.")
                .arg(servidor)
                .arg(instalado);
    return false;
}

namespace {
// The major version a pg_dump tells ("pg_dump (PostgreSQL) 15.10 ..."); 0 when it does not answer.
int mayorDePgDump(const QString& programa)
{
    QProcess p;
    p.start(programa, {QStringLiteral("--version")});
    // A program that cannot start, takes over 10 seconds or ends badly counts as no answer. It is
    // killed and waited for, so no process is still running when p is destroyed.
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished();
        return 0;
    }
    // Takes the first digits after a closing parenthesis: 15 from "pg_dump (PostgreSQL) 15.10".
    // Without a match the captured text is empty and becomes 0.
    static const QRegularExpression re(QStringLiteral("\\)\\s+(\\d+)"));
    return re.match(QString::fromLocal8Bit(p.readAllStandardOutput())).captured(1).toInt();
}
} // namespace

QList<ClientePg> clientesPgInstalados(const QString& raiz)
{
    QList<ClientePg> out;
    const QString ajuste = GetSetting(QStringLiteral("Generales"), QStringLiteral("ClientePostgreSQL")).toString().trimmed();
    if (!ajuste.isEmpty()) {
        // The setting replaces the search. Its folder is returned even if pg_dump there does not
        // answer; the major is then 0 and eligeClientePg rejects it, with no other client tried.
        out << ClientePg{mayorDePgDump(QDir(ajuste).filePath(QStringLiteral("pg_dump"))), ajuste};
        return out;
    }
    for (const QString& n : QDir(raiz).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool esNumero = false;
        const int mayor = n.toInt(&esNumero);
        const QString bin = QDir(raiz).filePath(n + QStringLiteral("/bin"));
        // The folder's name gives the major, so these programs are not run to ask them:
        // "15/bin/pg_dump" under raiz is entered as 15. Folders with other names are passed over.
        if (esNumero && QFileInfo(QDir(bin).filePath(QStringLiteral("pg_dump"))).isExecutable()) out << ClientePg{mayor, bin};
    }
    const QString delPath = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    // The client on the PATH goes last and with no folder, so one found under raiz wins when both
    // have the same major.
    if (!delPath.isEmpty()) out << ClientePg{mayorDePgDump(delPath), QString()};
    return out;
}

QString programaPg(const ServidorPg& s, const QString& programa)
{
    // With a folder, pg_dump, pg_restore and psql all come from the same installation; with none,
    // the bare name is left for the system to look up.
    return s.clientes.isEmpty() ? programa : QDir(s.clientes).filePath(programa);
}

QString claveDelMenu(nConnection& c, const QString& menu)
{
    if (c.provider() != nProviderPostgres) return QString();
    clsIni m;
    m.ReadFile(menu.isEmpty() ? clsIni::archivo() : menu);
    const int i = m.dbFind(c.databaseName());
    // An index of 0 or less means the menu has no such database. The password is then empty and
    // correClientePg passes none.
    return i > 0 ? m.Data(i, clsIni::Clave) : QString();
}

bool correClientePg(const QString& programa, const QStringList& argumentos, const ServidorPg& s, QString& error, QByteArray* salida)
{
    if (!s.sinCliente.isEmpty()) {
        error = s.sinCliente;
        return false;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A password inherited from the program's own environment must not be used in place of the
    // company's. The password travels in the environment because command arguments can be seen in
    // the system's process list.
    env.remove(QStringLiteral("PGPASSWORD"));
    if (!s.clave.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), s.clave);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("15"));
    p.setProcessEnvironment(env);
    // --no-password makes the client fail when a password is needed and none was given, instead of
    // waiting for an answer nobody can type.
    QStringList args = {QStringLiteral("-h"), s.host, QStringLiteral("-p"), QString::number(s.port), QStringLiteral("-U"), s.usuario,
                        QStringLiteral("-d"), s.base, QStringLiteral("--no-password")};
    // pg_dump takes its database after -d too; both read the same options.
    args << argumentos;
    p.start(programaPg(s, programa), args);
    if (!p.waitForStarted(30000)) {
        error = QStringLiteral("No se pudo ejecutar %1; instale el cliente de PostgreSQL.").arg(programa);
        return false;
    }
    QByteArray out;
    // The window keeps repainting while the server's client works.
    while (!p.waitForFinished(250)) {
        // waitForFinished also returns false when the process has already ended, not just after
        // its 250 ms; without this check the loop could go on forever.
        if (p.state() == QProcess::NotRunning) break;
        QCoreApplication::processEvents();
    }
    out = p.readAllStandardOutput();
    // Handed over before the exit code is looked at, so the caller has the output of a failed run
    // too.
    if (salida) *salida = out;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = errorAlRegistro(QStringLiteral("El programa %1 del servidor terminó con error; el detalle quedó en el registro de errores.").arg(programa),
                                QString::fromLocal8Bit(p.readAllStandardError()), programa);
        return false;
    }
    return true;
}

QString RegistroRespaldo::texto() const
{
    // The check of the data decides the form: with it the text opens with "KVREG 2" and has a
    // DATOS line, without it "KVREG 1".
    const bool conHuella = !huella.isEmpty();
    QStringList l;
    l << (conHuella ? QStringLiteral("KVREG 2") : QStringLiteral("KVREG 1")) << QStringLiteral("PROGRAMA %1").arg(programa, 0, 'f', 3)
      << QStringLiteral("VERSION %1").arg(version, 0, 'f', 3) << QStringLiteral("MOTOR %1").arg(motor)
      << QStringLiteral("ESQUEMA ") + esquema;
    if (servidor > 0) l << QStringLiteral("SERVIDOR %1").arg(servidor);
    if (conHuella) l << QStringLiteral("DATOS %1 %2").arg(huella).arg(bytes);
    // Tabs separate the fields because table names contain spaces. A table that was just counted
    // leaves the last field empty: "T PRODUCTIVIDAD", tab, 120, tab.
    for (const TablaVerificada& t : tablas) l << QStringLiteral("T %1\t%2\t%3").arg(t.tabla).arg(t.a.filas).arg(t.a.suma);
    return l.join(QLatin1Char('\n'));
}

bool RegistroRespaldo::lee(const QString& texto, RegistroRespaldo& r)
{
    // Cleared first, so nothing of an earlier record remains. When the answer is false, r may hold
    // what was read up to the bad line and must not be used.
    r = RegistroRespaldo();
    const QStringList l = texto.split(QLatin1Char('\n'));
    if (l.isEmpty() || (l.first() != QLatin1String("KVREG 1") && l.first() != QLatin1String("KVREG 2"))) return false;
    for (const QString& linea : l) {
        // Everything after the first space, so a schema name with spaces arrives whole. Lines with
        // an unknown opening are passed over.
        const QString valor = linea.section(QLatin1Char(' '), 1);
        if (linea.startsWith(QLatin1String("PROGRAMA "))) r.programa = valor.toDouble();
        else if (linea.startsWith(QLatin1String("VERSION "))) r.version = valor.toDouble();
        else if (linea.startsWith(QLatin1String("MOTOR "))) r.motor = valor.toInt();
        else if (linea.startsWith(QLatin1String("ESQUEMA "))) r.esquema = valor;
        else if (linea.startsWith(QLatin1String("SERVIDOR "))) r.servidor = valor.toInt();
        else if (linea.startsWith(QLatin1String("DATOS "))) {
            bool ok = false;
            r.huella = linea.section(QLatin1Char(' '), 1, 1);
            r.bytes = linea.section(QLatin1Char(' '), 2, 2).toLongLong(&ok);
            // An MD5 in hexadecimal has 32 characters; a shorter text or a size that is no number
            // means the line was damaged.
            if (!ok || r.huella.size() != 32) return false;
        } else if (linea.startsWith(QLatin1String("T "))) {
            const QStringList c = linea.mid(2).split(QLatin1Char('\t'));
            // An empty last field still counts, so a table without a sum gives three parts; a line
            // cut before its second tab gives fewer and the record is refused.
            if (c.size() != 3) return false;
            TablaVerificada t;
            t.tabla = c.at(0);
            t.a.filas = c.at(1).toLongLong();
            t.a.suma = c.at(2);
            r.tablas << t;
        }
    }
    // A record of this form that lost its data's check is no record.
    return l.first() == QLatin1String("KVREG 1") || !r.huella.isEmpty();
}

RegistroRespaldo registroDe(nConnection& c, TablasDelRegistro tablas)
{
    RegistroRespaldo r;
    r.programa = Insta::VersionPrograma;
    // The schema version the company itself carries, not the program's; 0 when it cannot be read.
    r.version = c.scalar(QStringLiteral("SELECT VERSION FROM [INSTALACION DE EMPRESA]")).toDouble();
    r.motor = c.provider();
    if (c.provider() == nProviderPostgres) {
        r.esquema = c.scalar(QStringLiteral("SELECT current_schema()")).toString();
        r.servidor = versionMayorPg(c);
    }
    if (tablas == TablasDelRegistro::Ninguna) return r;
    for (const QString& t : tablasDe(c)) {
        if (esTablaDeBloqueos(t)) continue;
        TablaVerificada tv;
        tv.tabla = t;
        // With no columns given the rows are counted and not summed; difiereDelRegistro relies on
        // the same convention.
        tv.a = sumaTabla(c, t, tablas == TablasDelRegistro::ConSumas ? columnasOrdenadas(c, t) : QStringList());
        r.tablas << tv;
    }
    return r;
}

QStringList difiereDelRegistro(nConnection& c, const RegistroRespaldo& r)
{
    QStringList out;
    const QStringList hay = tablasDe(c);
    for (const TablaVerificada& t : r.tablas) {
        // Goes by the record's list: a table the database lacks is reported, while one it has
        // beyond the record is not.
        if (!hay.contains(t.tabla, Qt::CaseInsensitive)) {
            out << t.tabla;
            continue;
        }
        // Sums are worked out just where the record holds one, so a table recorded by its rows
        // alone is compared by its rows alone and not reported for lack of a sum.
        const Suma s = sumaTabla(c, t.tabla, t.a.suma.isEmpty() ? QStringList() : columnasOrdenadas(c, t.tabla));
        if (s.filas != t.a.filas || s.suma != t.a.suma) out << t.tabla;
    }
    return out;
}

void HuellaDatos::anota(RegistroRespaldo& r)
{
    // Call it once the data have all gone through, as the result covers what was added so far. Its
    // 32 characters are the length lee() demands.
    r.huella = QString::fromLatin1(m_md5.result().toHex());
    r.bytes = m_bytes;
}

bool HuellaDatos::igualA(const RegistroRespaldo& r)
{
    // A "KVREG 1" record has an empty huella, which cannot equal the 32 characters here, so it
    // does not match whatever the data.
    return r.bytes == m_bytes && r.huella == QString::fromLatin1(m_md5.result().toHex());
}

QString columnaEmpleado(const QString& tabla)
{
    // Compared without regard to case, since the source may spell its tables differently from the
    // list. An empty answer means the table has no employee column and is not filtered.
    for (const auto& [t, col] : columnasDeEmpleado())
        if (t.compare(tabla, Qt::CaseInsensitive) == 0) return col;
    return QString();
}

bool GeneraDbFiltrada(nConnection& c, const QString& destino, const QString& condicionNtrab, bool& incompleto, QString& error)
{
    // The -wal and -shm of an earlier file at this path go as well: they belong to that database,
    // and the engine looks for them by name when it opens the new one.
    for (const QString& f : {destino, destino + QStringLiteral("-wal"), destino + QStringLiteral("-shm")})
        if (QFileInfo::exists(f) && !QFile::remove(f)) {
            error = QStringLiteral("REPARACIÓN CANCELADA.");
            return false;
        }
    nConnection n;
    if (!preparaPrivado(destino) || !n.openSqlite(destino)) {
        error = errorAlRegistro(QStringLiteral("No se pudo crear la copia ") + destino + QLatin1Char('.'), n.lastError().description,
                                QStringLiteral("GeneraDbFiltrada"));
        return false;
    }
    // The copy starts from the tables created here. What the company has beyond them has no place
    // to go, and the loop below asks the user about it.
    if (!CreaBdVacia(n, error)) return false;
    OpcionesCopia o;
    for (const QString& t : tablasDe(c)) {
        if (esTablaDeBloqueos(t)) continue;
        const schema::Table* def = schema::catalogue().find(t);
        const QString nombre = QLatin1Char('[') + (def ? def->name : t) + QLatin1Char(']');
        if (!schema::catalogue().tableExists(n, t)) {
            MsgBox(QStringLiteral("No se encontró tabla ") + nombre + QStringLiteral(". Se ignorará en la reparación."), vbExclamation,
                   kTituloRespaldo);
            incompleto = true;
            continue;
        }
        const QStringList enDestino = schema::catalogue().existingColumns(n, t);
        // Two questions per column with no place in the copy. Yes to the first drops the column
        // and goes on to the next. No, then yes, leaves out the whole table. No to both ends the
        // table loop: the tables gathered so far are still copied, the rest are not, and
        // incompleto is already set.
        bool dejar = false, parar = false;
        for (const QString& col : schema::catalogue().existingColumns(c, t)) {
            if (enDestino.contains(col, Qt::CaseInsensitive)) continue;
            incompleto = true;
            if (MsgBox(QStringLiteral("En la tabla destino ") + nombre + QStringLiteral("  no existe el campo '") + col
                           + QStringLiteral("' ¿Desea eliminarlo?"),
                       vbYesNo | vbQuestion, kTituloRespaldo)
                == vbYes)
                continue; // the copy goes without it
            if (MsgBox(QStringLiteral("¿Desea eliminar toda la tabla?"), vbYesNo | vbQuestion, kTituloRespaldo) == vbYes) dejar = true;
            else parar = true;
            break;
        }
        if (parar) break;
        if (dejar) continue;
        o.tablas << t;
        const QString col = columnaEmpleado(t);
        if (!col.isEmpty() && !condicionNtrab.trimmed().isEmpty()) {
            QString cond = condicionNtrab;
            // Example: "(NTRAB between 1 and 999999999)" becomes "(Reg_EmpCve between 1 and
            // 999999999)" for REGISTRO MOVIMIENTOS. The match is by exact case, so the condition
            // must spell NTRAB in capitals.
            cond.replace(QStringLiteral("NTRAB"), col, Qt::CaseSensitive);
            o.condiciones.insert(t, cond);
        }
    }
    // With no table to copy, the empty database is the result and counts as success; whether
    // something was left out is told by incompleto.
    if (o.tablas.isEmpty()) return true;
    const ResultadoCopia r = copiaTablas(c, n, o);
    if (!r.ok) {
        error = r.mensaje;
        return false;
    }
    // Leaves the copy in one file, as the caller takes destino alone.
    n.execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    return true;
}

ResultadoRespaldo RealizaRespaldo(nConnection& c, const PeticionRespaldo& p)
{
    // The object lasts for this call, and with it the run's mark, so one call is one whole run.
    Respaldador r(c, p);
    return r.corre();
}

} // namespace kv::maintenance
