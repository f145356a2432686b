/*
 * Collects punches from time clocks, stages and places them as employee attendance, backs up
 * fingerprint templates, reads and sets clock times, and generates punches for directors.
 * CargarRelojes fills a text grid, and most other methods take a row of it, counted from 1.
 * ArmaCadena turns a row into the settings of one driver (rsi, zk, suprema or sta2), which
 * collection and template backup then connect, read and disconnect. Single-clock commands go
 * through conectarComando first, because it sets the global clock type by which getHora, PonerHora
 * and desconectarComando pick their driver. m_bOcupado tells the automatic timer that a clock is
 * in use, and m_bAutomatico silences message boxes in unattended runs.
 */
#include "devices/cConsolaRelojes.h"
#include "core/Registro.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "core/Sql.h"
#include "core/mCrypt.h"
#include "core/tSqlMake.h"
#include "core/Kiosko.h"
#include "devices/kiosko/UT_EXPORTACHECADASKIOSKO.h"
#include "devices/Relojes.h"
#include "devices/SimClock.h"
#include "core/ModoInicio.h"
#include "devices/cAdminHuellas.h"
#include "engine/clsChecadas.h"

#include <QCoreApplication>
#include <QFile>
#include <QInputDialog>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>

namespace kv::devices {

namespace {
const QString kModuloConsola = QStringLiteral("VAR_RELOJES");

// Settings strings differ in length between clocks, so a position past the end reads as an empty
// string instead of failing. Callers rely on this and test for blank rather than for size.
QString campo(const QStringList& f, int i)
{
    return f.value(i);
}

// Three results are possible: a position past the end gives the missing text, "1" gives "Sí", and
// anything else, a blank included, gives "No". With the fields "0|1", position 1 shows "Sí",
// position 0 shows "No" and position 5 shows whatever the caller chose for missing.
QString banderaCampo(const QStringList& f, int i, const QString& missing = QStringLiteral("No"))
{
    if (i >= f.size()) return missing;
    return f.at(i) == QLatin1String("1") ? QStringLiteral("Sí") : QStringLiteral("No");
}

void logConsola(const QString& text, int style = 0)
{
    Globales::AgregarComentario(text, Relojes::Rich1(), style);
}

// Nobody answers a box at a clock-reading station: what the box would say goes to the log.
void avisar(const QString& text, int icon, bool error)
{
    if (kv::modoLeerRelojes()) logConsola(QStringLiteral("   ") + text, error ? 1 : 0);
    else kv::MsgBox(text, icon);
}

void logLeidos(const QString& nombre, long n)
{
    // Short names are padded so the counts line up; a longer name is shown whole, or two clocks
    // named alike could not be told apart in the log.
    logConsola(QStringLiteral("   Registros leidos en el reloj '") + nombre.leftJustified(15) + QStringLiteral("': ")
        + QString::number(n));
}

void logConexionPerdida(const QString& nombre)
{
    // A clock that is nowhere to be reached says where it was looked for.
    const QString causa = SimClockNet::whyNotFound();
    if (!causa.isEmpty()) logConsola(QStringLiteral("   No se pudo conectar con el reloj '") + nombre + QStringLiteral("': ") + causa, 1);
    else logConsola(QStringLiteral("   Se perdió la conexión con el reloj '") + nombre + QLatin1Char('\''), 1);
}

void logIncompleto(const QString& nombre)
{
    logConsola(QStringLiteral("   No se pudieron leer todos los registros del reloj '") + nombre
            + QStringLiteral("'; sus registros no se borraron del reloj."),
        1);
}
} // namespace

// Shared starting value for the meal export. The constructor copies it into exportaConsumos, so
// assigning it later changes consoles built afterwards but not those that already exist.
std::function<void(const QDate&)> cConsolaRelojes::exportaConsumosInicial;

cConsolaRelojes::cConsolaRelojes(QObject* parent) : QObject(parent), rsi(std::make_unique<RSI_WZ>())
{
    // Row 0 is a placeholder so that clock rows count from 1. TextMatrix answers an empty string
    // for it, and CargarRelojes puts it back whenever it rebuilds the grid.
    m_grid.resize(1);
    exportaConsumos = exportaConsumosInicial;
    // After a collection: the day's processed punches of every employee; unattended after an
    // automatic run.
    exportaChecadasKiosko = [this](const QDate& dia) {
        long empleado = 0;
        QDate ini = dia, fin = dia;
        // The flag is read when the export runs, not when this hook is built. Recolectar therefore
        // restores m_bAutomatico only after both exports have been called; restoring it earlier
        // would make an automatic run export as if someone were at the screen.
        UT_EXPORTACHECADASKIOSKO::Doit(empleado, ini, fin, m_bAutomatico);
    };
    // Sleeping blocks the calling thread, so no events are handled during the wait. Zero and
    // negative values return at once, which also keeps the unsigned conversion from turning -1
    // into an enormous wait.
    esperar = [](int seconds) {
        if (seconds > 0) QThread::sleep(unsigned(seconds));
    };
    // Cancelling the dialog yields an empty string. RecolectaChecadas then fails to parse it as a
    // date and ends the run with its invalid date message.
    inputBox = [](const QString& prompt) { return QInputDialog::getText(nullptr, QString(), prompt); };
    borraHuellasdeRelojes = [] {
        cAdminHuellas admin;
        admin.BorraHuellasdeRelojes();
    };
    sincronizarHuellas = [] {
        cAdminHuellas admin;
        return admin.Sincronizar();
    };
    // Row 0 stands for every clock, and the true flag skips the confirmation and the closing
    // message of RespaldarHuellas, which nobody would be there to answer.
    automatico.respaldarHuellas = [this] { RespaldarHuellas(0, true); };
    // The Suprema driver reports its template read: the user count, then each user read.
    connect(&suprema, &Suprema_SDK::GetPlantillasInicio, this, [this](qint32 usuarios) {
        progreso.barra = true;
        progreso.maximo = usuarios;
        progreso.valor = 0;
        mostrarProgreso();
    });
    // GetPlantillas is an overloaded name in the driver, so qOverload is needed to pick the signal
    // with two numbers. The value stops at the announced maximum even if more users are reported
    // than the start signal promised.
    connect(&suprema, qOverload<qint32, qint32>(&Suprema_SDK::GetPlantillas), this, [this](qint32 usuario, qint32) {
        progreso.caption = QStringLiteral("Respaldando usuario No. ") + QString::number(usuario);
        if (progreso.valor < progreso.maximo) ++progreso.valor;
        mostrarProgreso();
    });
    // The member is looked up at call time, so a replacement assigned to sincronizarHuellas after
    // construction is the one used. An emptied hook counts as a failed synchronisation.
    automatico.sincronizar = [this] { return sincronizarHuellas ? sincronizarHuellas() : false; };
    automatico.recolectar = [this] {
        m_bAutomatico = true;
        Recolectar(0, true, QDate());
        m_bAutomatico = false;
    };
}

// Wraps RecolectaChecadas with what belongs to a whole run: the start date, the error flag, the
// exports and the closing message. A true result means the run reached its end, not that every
// clock answered; clocks that failed show up in m_lErrores, which selects the closing text. The
// exports are skipped when the run was cut short.
bool cConsolaRelojes::Recolectar(int row, bool automatico_, QDate inicio)
{
    // In an automatic run limited to the current day, today replaces whatever start date the
    // caller passed.
    if (automatico_ && automatico.m_bSoloActual) inicio = QDate::currentDate();
    const bool anterior = m_bAutomatico;
    m_bAutomatico = automatico_;
    // marcarError records failures on m_Forma, so a run started without a form lends it a local
    // one; otherwise the error flag would be lost and the closing message would report success.
    // The pointer is cleared before returning because the local form dies with this call.
    cFormaRecolecta propia;
    if (!m_Forma) m_Forma = &propia;
    m_Forma->m_lErrores = 0;
    const bool ok = RecolectaChecadas(true, row, inicio);
    if (ok) {
        const QDate hoy = QDate::currentDate();
        if (RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QStringLiteral("KIEXPORTA"))) == 1 && exportaChecadasKiosko)
            exportaChecadasKiosko(hoy);
        if (RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QStringLiteral("KIEXPORTCOM"))) == 1 && exportaConsumos)
            exportaConsumos(hoy);
        if (!automatico_) {
            if (m_Forma->m_lErrores)
                avisar(QStringLiteral("El proceso finalizó con errores, por favor verifique."), kv::vbInformation, true);
            else
                avisar(QStringLiteral("El proceso finalizó satisfactoriamente."), kv::vbInformation, false);
        }
    }
    if (m_Forma == &propia) m_Forma = nullptr;
    m_bAutomatico = anterior;
    return ok;
}

// Loads the timer settings and the two options that collection reads: nCheck1 turns on the outside
// transfer database and nCheck2 is handed to each punch placement. A blank AS_CONTROL leaves
// nCheck1 as it was. The timer starts by itself only at a clock-reading station whose BATCH_AUT is
// "1".
void cConsolaRelojes::CargarAutomatico()
{
    automatico.Cargar();
    nCheck2 = RutinasAsistencia::RegisterGet(QStringLiteral("ASISTIGNO")) == QLatin1String("1");
    const QString as = RutinasAsistencia::RegisterGet(QStringLiteral("AS_CONTROL"));
    if (!as.trimmed().isEmpty()) nCheck1 = as.section(QLatin1Char('|'), 0, 0) == QLatin1String("S");
    if (kv::modoLeerRelojes() && RutinasAsistencia::RegisterGet(QStringLiteral("BATCH_AUT")) == QLatin1String("1"))
        automatico.Iniciar();
}

void cConsolaRelojes::TickAutomatico(const QTime& now)
{
    // The busy flag goes along with the time so that the timer can tell when a clock operation is
    // still under way.
    automatico.Tick(now, m_bOcupado);
}

cConsolaRelojes::~cConsolaRelojes() = default;

// Any row outside the grid reads as empty text, which toInt turns into type 0. No switch on the
// clock type has a case for 0, so a bad row number ends up in the default branch instead of
// touching a driver.
QString cConsolaRelojes::TextMatrix(int row, int col) const
{
    if (row < 1 || row >= m_grid.size()) return QString();
    return m_grid.at(row).value(col);
}

void cConsolaRelojes::CargarRelojes()
{
    const QString sql = QStringLiteral("Select * from [Relojes] order by rel_tipo,rel_cve");
    nRecordset rs = kv::cnn().open(sql);
    // This loop is the pattern used for failed statements throughout: ManejaError shows or records
    // the failure, and any answer other than retry gives up. Here the grid is cleared only after
    // the query has opened, so giving up keeps the clocks already loaded.
    while (!rs.ok()) {
        if (ManejaError(kModuloConsola, QStringLiteral("CargarRelojes"), sql, true) != kv::vbRetry) return;
        rs = kv::cnn().open(sql);
    }
    m_grid.clear();
    m_grid.resize(1);
    for (; !rs.eof(); rs.moveNext()) {
        // Columns shared by the other methods: 1 type name, 2 clock number, 3 description, 4 kind
        // of connection, 5 network address, 7 raw settings, 8 numeric type and 11 raw SQL
        // settings. Columns 6, 9 and 10 hold display flags whose meaning depends on the type.
        // Column 0 stays empty. ArmaCadena parses columns 7 and 11 again, so they must keep the
        // stored text unchanged.
        QStringList row(12);
        const int tipo = int(rs.toLong(QStringLiteral("Rel_Tipo")));
        // Type 6 is laid out like type 5, but column 8 keeps the real number. Code that switches
        // on column 8 therefore still sees 6.
        const int shown = tipo == 6 ? 5 : tipo;
        const QString datos = rs.text(QStringLiteral("Rel_Datos"));
        const QString sqlData = rs.text(QStringLiteral("Rel_SQLData"));
        const QStringList f = datos.split(QLatin1Char('|'));
        const QStringList q = sqlData.split(QLatin1Char('|'));
        row[1] = Relojes::nombreTipo(tipo);
        row[2] = QString::number(rs.toLong(QStringLiteral("Rel_Cve")));
        row[3] = rs.text(QStringLiteral("Rel_Desc"));
        row[7] = datos;
        row[8] = QString::number(tipo);
        row[11] = sqlData;
        // Types 1 to 4 store the serial port counted from zero, so a stored "2" is shown as COM-3
        // and a blank as COM-1. Types 5, 7 and 8 store the port as it is shown and do not pass
        // through here.
        auto com = [](const QString& port, int add) { return QStringLiteral("COM-") + QString::number(port.toInt() + add); };
        switch (shown) {
        case 1:
            // Splitting text without a "|", even an empty one, yields exactly one field. A size
            // above 1 therefore means that the clock really has settings; without them the
            // connection columns stay blank.
            if (f.size() > 1) {
                if (!campo(f, 2).trimmed().isEmpty()) {
                    row[4] = QStringLiteral("ETHERNET");
                    row[5] = campo(f, 2);
                } else {
                    row[4] = com(campo(f, 0), 1);
                }
            }
            row[6] = row[9] = row[10] = QStringLiteral("-");
            break;
        case 2:
        case 4:
            if (f.size() > 1) {
                if (!campo(f, 4).trimmed().isEmpty()) {
                    row[4] = QStringLiteral("ETHERNET");
                    row[5] = campo(f, 4);
                } else {
                    row[4] = com(campo(f, 2), 1);
                }
            }
            break;
        case 3:
            row[4] = com(campo(f, 2), 1);
            break;
        case 5: {
            // For this type an address and the SQL flag exclude each other: the address counts
            // only while field 12 is off. When neither the address nor the SQL source applies, the
            // row is shown as a serial clock on the port in field 2.
            const bool sqlOn = campo(f, 12) == QLatin1String("1");
            if (!campo(f, 4).trimmed().isEmpty() && !sqlOn) {
                row[4] = QStringLiteral("ETHERNET");
                row[5] = campo(f, 4);
            } else if (!campo(q, 1).trimmed().isEmpty() && sqlOn) {
                row[4] = QStringLiteral("SQL");
            } else {
                row[4] = QStringLiteral("COM-") + campo(f, 2);
            }
            row[6] = banderaCampo(f, 8);
            row[9] = banderaCampo(f, 7);
            // Settings that end before field 6 leave this cell blank instead of "No", which sets
            // apart a clock where the option was not stored from one where it is off.
            row[10] = banderaCampo(f, 6, QString());
            break;
        }
        case 7:
        case 8:
            if (!campo(f, 4).trimmed().isEmpty()) {
                row[4] = QStringLiteral("ETHERNET");
                row[5] = campo(f, 4);
            } else {
                row[4] = QStringLiteral("COM-") + campo(f, 2);
            }
            row[6] = shown == 7 ? (campo(f, 8) == QLatin1String("1") ? QStringLiteral("Biolite 2") : QStringLiteral("No"))
                                : QStringLiteral("-");
            row[9] = QStringLiteral("-");
            row[10] = banderaCampo(f, 6, QString());
            break;
        default:
            break;
        }
        m_grid << row;
    }
}

// Configures the driver of a row without connecting it. It also sets the global clock type and
// number and, for types 5, 7 and 8, whether the clock's log may be deleted after a download. The
// drivers are reused from clock to clock, so each branch must overwrite or clear what the previous
// clock left. Types without a branch change nothing.
void cConsolaRelojes::ArmaCadena(int row)
{
    if (row < 1 || row > Rows()) return;
    const int tipo = TextMatrix(row, 8).toInt();
    const quint8 clave = quint8(TextMatrix(row, 2).toInt());
    const QString desc = TextMatrix(row, 3);
    const QStringList f = TextMatrix(row, 7).split(QLatin1Char('|'));
    const QStringList q = TextMatrix(row, 11).split(QLatin1Char('|'));
    auto on = [&f](int i) { return f.value(i) == QLatin1String("1"); };
    switch (tipo) {
    case 1:
        Relojes::gRelojTipo = 1;
        Relojes::gRelojClave = clave;
        rsi->gHostIp = f.value(2);
        rsi->sNombre = desc;
        rsi->BaudRate = qint16(f.value(1).toInt());
        rsi->ComPort = Relojes::puertoHandPunch(RutinasAsistencia::lVal(f.value(0)));
        // With an address the connection type is 3 (network) and the reader number is 0; without
        // one it is 1 (serial) and the clock's own number selects the reader on the line.
        if (!f.value(2).trimmed().isEmpty()) {
            rsi->gTipoConn = 3;
            rsi->ReaderID = 0;
        } else {
            rsi->gTipoConn = 1;
            rsi->ReaderID = clave;
        }
        // Older settings may stop before the wait time, and then the driver's own value stands.
        // During collection that value cannot come from another clock, because a new RSI_WZ is
        // created for each row.
        if (f.size() > 3) rsi->iSegundosEspera = f.value(3).trimmed().toInt();
        break;
    case 5: {
        Relojes::gRelojTipo = 5;
        Relojes::gRelojClave = clave;
        zk.sNombre = desc;
        zk.m_bComedor = false;
        m_bBorrarRegistros = on(6);
        if (f.size() < 2) {
            // No settings of its own: nothing of the clock configured before may be used for it.
            zk.sinConexion();
            zk.m_bEnviaKiosko = zk.m_bImportarDeKiosko = zk.m_bConexionSQL = false;
            break;
        }
        zk.m_bComedor = on(7);
        zk.m_bMultimedia = on(8);
        zk.m_bEnviaKiosko = on(10);
        zk.m_bImportarDeKiosko = on(11);
        zk.m_bConexionSQL = on(12);
        if (q.size() >= 2) {
            // The order of this list is the order of the fields stored in the SQL settings, so the
            // two must change together. Position 3 is the password, which has to be opened with
            // passwordFuenteSql before use; the rest are taken as stored.
            QString* props[] = {&zk.Servidor, &zk.BaseDatos, &zk.Usuario, &zk.Password, &zk.IdReloj,
                                &zk.Tabla, &zk.Campo_IdReloj, &zk.Campo_IdTrabajador, &zk.Campo_FechaHora};
            for (int i = 0; i < 9; ++i) {
                if (i >= q.size()) continue;
                *props[i] = i == 3 ? Relojes::passwordFuenteSql(q.at(i)) : q.at(i);
            }
        }
        const QString host = f.value(4);
        // The connection type follows the address and the SQL flag. An address with the flag off
        // gives 3, a server with the flag on gives 4, and everything else falls back to 1 with the
        // serial port of field 2. For example, an address together with an active flag and a blank
        // server ends as serial, not as network.
        if (!host.trimmed().isEmpty() && !zk.m_bConexionSQL) {
            zk.gTipoConn = 3;
            zk.gHostIp = host;
        } else if (!zk.Servidor.trimmed().isEmpty() && zk.m_bConexionSQL) {
            zk.gTipoConn = 4;
        } else {
            zk.gTipoConn = 1;
            zk.ComPort = qint16(f.value(2).toInt());
        }
        break;
    }
    case 7:
        Relojes::gRelojTipo = 7;
        Relojes::gRelojClave = clave;
        suprema.sNombre = desc;
        suprema.m_bComedor = false;
        m_bBorrarRegistros = on(6);
        // Without an address of its own the clock is not reachable (the connection fails and is
        // logged); the address of the clock configured before must not be used for it.
        if (f.size() < 2 || f.value(4).trimmed().isEmpty()) {
            suprema.sinConexion();
            break;
        }
        suprema.m_bComedor = on(7);
        suprema.m_bMultimedia = on(8);
        suprema.gTipoConn = 3;
        suprema.gHostIp = f.value(4);
        break;
    case 8:
        Relojes::gRelojTipo = 8;
        Relojes::gRelojClave = clave;
        sta2.sNombre = desc;
        sta2.m_bComedor = false;
        m_bBorrarRegistros = on(6);
        if (f.size() < 2 || f.value(4).trimmed().isEmpty()) {
            sta2.sinConexion();
            break;
        }
        sta2.m_bComedor = on(7);
        // The stored password is opened and used as a number, so a blank or non-numeric one
        // becomes 0.
        sta2.Password = Relojes::passwordGuardado(f.value(1)).toInt();
        sta2.gTipoConn = 3;
        sta2.gHostIp = f.value(4);
        break;
    default:
        break;
    }
}

// Deletes by clock number and type together, since clocks of different types may share a number.
// The grid is reloaded whatever the outcome, so rows after the deleted one move up and a row
// number kept from before the call no longer points to the same clock. The result is true only if
// a row was actually removed.
bool cConsolaRelojes::BorrarReloj(int row)
{
    if (row < 1 || row > Rows()) return false;
    const QString prompt = QStringLiteral("¿Está seguro que desea eliminar el reloj ") + TextMatrix(row, 1) + QLatin1Char(' ')
                           + TextMatrix(row, 2) + QLatin1Char('-') + TextMatrix(row, 3) + QLatin1Char('?');
    if (kv::MsgBox(prompt, kv::vbYesNo | kv::vbQuestion) != kv::vbYes) return false;
    const long n = Sql::SqlDelete(QStringLiteral("Relojes"), QStringLiteral("rel_cve= ") + QString::number(TextMatrix(row, 2).toInt())
                                                                + QStringLiteral(" and rel_tipo= ") + QString::number(TextMatrix(row, 8).toInt()));
    CargarRelojes();
    return n > 0;
}

// The caller can tell three outcomes apart by the text alone. If the request was not sent, the
// buffer stays empty and is logged as zero records; status 200 brings the punches; any other
// status leaves a message containing "Error", the word RecolectaChecadas searches for.
void cConsolaRelojes::ChecadasExternasGet(QString& texto)
{
    const Kiosko::Respuesta r = Kiosko::enviar(QStringLiteral("ChecadasExternasGet"), Kiosko::base(QStringLiteral("RelojIP"), zk.gHostIp));
    if (!r.enviada) return; // no answer: the text stays as it was
    texto = r.status == 200 ? r.texto : QStringLiteral("Error en respuesta de Kiosko");
}

// The text travels both ways: it goes out as the punches and comes back as the kiosk's reply.
// Whoever needs the punches afterwards must save them first. If nothing was sent it still holds
// the punches, which do not equal "OK", so the clock's log is not deleted.
void cConsolaRelojes::ChecadasExternasPut(QString& texto, qint32 registros)
{
    JSON::Dict d;
    d.insert(QStringLiteral("nombre"), QStringLiteral("Prueba"));
    d.insert(QStringLiteral("IdBD"), RutinasAsistencia::RegisterGet(QStringLiteral("NOM_EMP")).trimmed());
    d.insert(QStringLiteral("ChecadasExternas"), texto);
    d.insert(QStringLiteral("RelojNombre"), zk.sNombre);
    d.insert(QStringLiteral("RelojIP"), zk.gHostIp);
    d.insert(QStringLiteral("RegistrosTotal"), registros);
    const Kiosko::Respuesta r = Kiosko::enviar(QStringLiteral("ChecadasExternasPut"), d);
    if (!r.enviada) return;
    texto = r.status == 200 ? r.texto : QStringLiteral("Error en respuesta de Kiosko");
}

// Splits AS_CONTROL into the on flag, the server flag, the server or file path, the database, the
// user and the sealed password. "S|S|srv|base|usr|..." opens a server, while "S|N|ruta" opens the
// file in field 2. The provider is returned as well because the statements built later need date
// literals in that database's own form.
bool cConsolaRelojes::conectarXavu(nConnection& c, int& proveedor)
{
    const QStringList f = RutinasAsistencia::RegisterGet(QStringLiteral("AS_CONTROL")).split(QLatin1Char('|'));
    if (f.value(1) == QLatin1String("S")) {
        proveedor = nProviderPostgres;
        return Sql::OpenSQL(c, f.value(2), f.value(3), f.value(4), Relojes::passwordGuardado(f.value(5)));
    }
    proveedor = nProviderSqlite;
    return Sql::OpenAccess(c, f.value(2));
}

// Looks at the last global error, so the caller must clear that state before the statement it
// wants to judge. Otherwise an earlier timeout would be blamed on a statement that worked.
bool cConsolaRelojes::tiempoAgotado() const
{
    const Globales::ErrState& e = Globales::Err();
    return e.cls == Globales::ErrClass::Database && e.dbKind == nErrorKind::Transient;
}

void cConsolaRelojes::avisarTiempoAgotado()
{
    const QString text = QStringLiteral("Se agotó el tiempo de espera de la base de datos; la recolección se detuvo. "
                                        "Los registros leídos quedan para la siguiente recolección.");
    logConsola(QStringLiteral("   ") + text, 1);
    if (!m_bAutomatico && !kv::modoLeerRelojes()) kv::MsgBox(text, kv::vbExclamation);
}

// Sets a flag rather than counting: ten failed clocks still leave 1. Without a form, or when the
// caller asked for none, the failure stays only in the log.
void cConsolaRelojes::marcarError(bool p_bForma)
{
    if (p_bForma && m_Forma) m_Forma->m_lErrores = 1;
}

// Works in two phases: each clock is downloaded, copied to the backup file and staged, and then
// the staged punches are placed one by one. p_ip_NumReloj is a grid row, not a clock number, and
// zero or less means all rows. An invalid p_dtInicio means no date limit. A clock that fails does
// not end the run; false is returned when the preparation fails, the database times out or the
// user gives up on an error.
bool cConsolaRelojes::RecolectaChecadas(bool p_bForma, int p_ip_NumReloj, const QDate& p_dtInicio)
{
    const QString archivo = RutinasAsistencia::RegisterGet(QStringLiteral("FILE_OUT"));
    if (archivo.trimmed().isEmpty()) {
        avisar(QStringLiteral("No es posible recolectar los registros de los relojes porque no ha especificado el archivo "
                              ".txt de respaldo de checadas. Por favor entrar a Menú ")
                   + kv::menu::ruta::ParametrosSistema + QStringLiteral(", Respaldos."),
                   kv::vbExclamation, true);
        return false;
    }
    const int desde = p_ip_NumReloj > 0 ? p_ip_NumReloj : 1;
    const int hasta = p_ip_NumReloj > 0 ? p_ip_NumReloj : Rows();

    clsChecadas checadas;
    checadas.InicializaRecolectar(Relojes::Rich1(), 1);

    // Outside transfer database.
    nConnection xavu;
    int proveedorXavu = nProviderSqlite;
    QDateTime inicioXavu;
    if (nCheck1) {
        if (!conectarXavu(xavu, proveedorXavu)) {
            kv::MsgBox(QStringLiteral("No se pudo conectar a la base de datos Temporal, no se puede continuar"), kv::vbOKOnly);
            return false;
        }
        QString fecha = RutinasAsistencia::RegisterGet(QStringLiteral("XAVUFEC"));
        if (fecha.trimmed().isEmpty())
            fecha = inputBox(QStringLiteral("Indique la fecha inicial para importar checadas de la base de datos Temporal., "
                                            "formato DD/MM/AAAA "));
        // The saved value also carries a time, so only its first ten characters are parsed.
        // "05/03/2024 18:20:00" becomes midnight of 05/03/2024, and the punches of that day are
        // read again on the next run.
        const QDate d = QDate::fromString(fecha.trimmed().left(10), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) {
            kv::MsgBox(QStringLiteral("Favor de indicar una fecha válida"), kv::vbInformation);
            return false;
        }
        if (d < QDate(2014, 1, 1)) {
            kv::MsgBox(QStringLiteral("Favor de indicar una fecha posterior al 01/01/2014"), kv::vbInformation);
            return false;
        }
        inicioXavu = QDateTime(d, QTime(0, 0));
    }

    QFile respaldo(archivo.trimmed());
    {
        int fileNo = 0;
        // Every station that collects for the company writes this copy: it follows its folder.
        if (!RutinasAsistencia::FOpen(archivo.trimmed(), fileNo, 2, kModuloConsola, true)) {
            avisar(QStringLiteral("No se puede recolectar información porque no se pudo crear el archivo de respaldo de "
                                      "checadas en ")
                           + archivo.trimmed() + QStringLiteral(". Por favor verifique."),
                       kv::vbExclamation, true);
            return false;
        }
        RutinasAsistencia::FClose(fileNo);
    }
    // Append mode keeps the punches of earlier runs. The file stays open during the whole clock
    // loop and is closed before placement starts.
    if (!respaldo.open(QIODevice::Append)) {
        avisar(QStringLiteral("No se puede recolectar información porque no se pudo crear el archivo de respaldo de checadas en ")
                       + archivo.trimmed() + QStringLiteral(". Por favor verifique."),
                   kv::vbExclamation, true);
        return false;
    }
    // Flushing after each clock hands its punches to the system before staging begins, so the copy
    // does not depend on the rest of the run finishing.
    auto escribeRespaldo = [&respaldo](const QString& buffer) {
        if (buffer.isEmpty()) return;
        respaldo.write(buffer.toLatin1() + "\r\n");
        respaldo.flush();
    };
    // Stages one clock's buffer; false when the database timed out (the run must stop).
    bool detenido = false;
    auto etapa = [&](QString& buffer, const QDate& inicio, bool& ok) {
        // Clearing the old error first makes the timeout test below speak about this staging
        // alone. A staging that fails for another reason sets ok to false but lets the remaining
        // clocks go on.
        Globales::clearErr();
        ok = checadas.AgregarChecadas(buffer, false, false, false, inicio.isValid() ? QDateTime(inicio, QTime(0, 0)) : QDateTime(),
                                      false);
        if (!ok && tiempoAgotado()) detenido = true;
    };
    // What every download does with its buffer: the backup line, then staging with the clock
    // marked busy, then its read count. True when the buffer was staged to its end.
    auto guardaYEtapa = [&](QString& buffer, const QString& nombre, const QDate& inicio) {
        bool staged = false;
        escribeRespaldo(buffer);
        m_bOcupado = true;
        etapa(buffer, inicio, staged);
        logLeidos(nombre, checadas.m_lTotal);
        m_bOcupado = false;
        return staged;
    };
    // A clock's log is deleted only after a complete download was accepted; an incomplete one is
    // reported and the clock keeps everything for the next run.
    auto cierraDescarga = [&](bool completa, bool aceptadas, const QString& nombre, const std::function<void()>& borrar) {
        if (!completa) {
            logIncompleto(nombre);
            marcarError(p_bForma);
            return false;
        }
        // Deletion needs all of these together: the punches accepted by their destination, the
        // option active for this clock, no database timeout and a delete action supplied. The
        // result is true only when the deletion was actually requested.
        if (!aceptadas || !m_bBorrarRegistros || detenido || !borrar) return false;
        borrar();
        return true;
    };

    // A timeout is noticed when the current clock's work is over, so that clock is still
    // disconnected before the loop ends. The clocks after it are not contacted.
    for (int row = desde; row <= hasta && !detenido; ++row) {
        rsi = std::make_unique<RSI_WZ>();
        QString buffer;
        ArmaCadena(row);
        checadas.m_iRelojClave = TextMatrix(row, 2).toInt();
        const int tipo = TextMatrix(row, 8).toInt();
        switch (tipo) {
        case 1: {
            if (rsi->iSegundosEspera > 0) esperar(rsi->iSegundosEspera);
            if (rsi->Conectar()) {
                rsi->GetRegistros(buffer);
                guardaYEtapa(buffer, rsi->sNombre, QDate());
                // ArmaCadena does not set m_bBorrarRegistros for this type, so the flag may still
                // belong to the previous clock. Passing false and a null action keeps that
                // leftover value from deleting anything here.
                cierraDescarga(rsi->m_bDescargaCompleta, false, rsi->sNombre, nullptr); // never deleted
                rsi->Desconectar();
            } else {
                rsi->Desconectar();
                logConexionPerdida(rsi->sNombre);
            }
            break;
        }
        case 5: {
            // Punches imported from the kiosk arrive without connecting to the clock, so this path
            // leaves before Conectar and nothing is deleted from the device.
            if (zk.m_bImportarDeKiosko) {
                ChecadasExternasGet(buffer);
                if (buffer.contains(QLatin1String("Error"))) {
                    logConsola(QStringLiteral("   ") + buffer);
                    marcarError(p_bForma);
                } else if (!buffer.isEmpty()) {
                    guardaYEtapa(buffer, zk.sNombre, p_dtInicio);
                } else {
                    logLeidos(zk.sNombre, 0);
                }
                break;
            }
            if (!zk.Conectar()) {
                logConexionPerdida(zk.sNombre);
                marcarError(p_bForma);
                break;
            }
            // No start date is given to the clock. The requested one is applied later, when
            // staging the buffer and again when placing each punch.
            const qint32 n = zk.GetRegistrosMultimedia(buffer, QDateTime());
            bool aceptadas = false;
            if (zk.m_bEnviaKiosko) {
                // The backup has to come before the upload, because ChecadasExternasPut replaces
                // the buffer with the kiosk's reply.
                escribeRespaldo(buffer);
                m_bOcupado = true;
                if (!buffer.isEmpty()) {
                    ChecadasExternasPut(buffer, n);
                    // Only the exact reply "OK" counts as acceptance and permits deleting the
                    // clock's log. Any other text, or an upload that was not sent, keeps the
                    // punches on the clock.
                    aceptadas = buffer == QLatin1String("OK");
                    if (buffer.contains(QLatin1String("Error"))) {
                        logConsola(QStringLiteral("   ") + buffer);
                        marcarError(p_bForma);
                    } else {
                        logLeidos(zk.sNombre, n);
                    }
                } else {
                    logLeidos(zk.sNombre, 0);
                }
                m_bOcupado = false;
            } else {
                aceptadas = guardaYEtapa(buffer, zk.sNombre, p_dtInicio);
            }
            cierraDescarga(zk.m_bDescargaCompleta, aceptadas, zk.sNombre, [this] { zk.borrarRegistros(); });
            zk.Desconectar();
            break;
        }
        case 7: {
            QString s = RutinasAsistencia::RegisterGet(QStringLiteral("SUPREMATE")).trimmed();
            int espera = s.toInt();
            // Blank, zero and non-numeric settings all become one second, so only a negative
            // number turns the waits off. The same pause is used before connecting, between
            // connecting and reading, after staging and after deleting.
            if (espera == 0) espera = 1;
            auto wait = [this, espera] {
                if (espera > 0) esperar(espera);
            };
            wait();
            // This model is read without Conectar, so there is nothing to disconnect and the path
            // ends before the deletion step. The start date is given to the reader itself, which
            // is why staging gets none. An error text in the buffer is logged but kept out of the
            // backup file.
            if (suprema.m_bMultimedia) {
                const qint32 n = suprema.GetRegistrosBiolite2Kiosko(buffer, p_dtInicio);
                if (!buffer.isEmpty() && !buffer.contains(QLatin1String("Error"))) escribeRespaldo(buffer);
                if (n > 0) {
                    m_bOcupado = true;
                    bool staged = false;
                    etapa(buffer, QDate(), staged);
                    logLeidos(suprema.sNombre, checadas.m_lTotal);
                    m_bOcupado = false;
                } else if (buffer.contains(QLatin1String("Error"))) {
                    logConsola(buffer);
                    marcarError(p_bForma);
                }
                break;
            }
            if (!suprema.Conectar()) {
                logConexionPerdida(suprema.sNombre);
                marcarError(p_bForma);
                break;
            }
            wait();
            suprema.GetRegistrosMultimedia(buffer);
            const bool staged = guardaYEtapa(buffer, suprema.sNombre, QDate());
            wait();
            cierraDescarga(suprema.m_bDescargaCompleta, staged, suprema.sNombre, [this, &wait] {
                suprema.borrarRegistros();
                wait();
            });
            suprema.Desconectar();
            break;
        }
        case 8: {
            if (!sta2.Conectar()) {
                logConexionPerdida(sta2.sNombre);
                marcarError(p_bForma);
                break;
            }
            sta2.GetRegistrosMultimedia(buffer);
            const bool staged = guardaYEtapa(buffer, sta2.sNombre, QDate());
            cierraDescarga(sta2.m_bDescargaCompleta, staged, sta2.sNombre, [this] { sta2.borrarRegistros(); });
            sta2.Desconectar();
            break;
        }
        default:
            break;
        }
    }
    respaldo.close();
    // The run stops before placement and before LimpiaEtapa, so what was staged is not cleared
    // here.
    if (detenido) {
        avisarTiempoAgotado();
        marcarError(p_bForma);
        return false;
    }

    // Placement.
    long leidos = 0, colocadas = 0, empleados = 0;
    QDateTime ultima;
    auto mostrar = [&] {
        if (p_bForma && m_Forma) {
            m_Forma->mostrarRegistros(leidos);
            m_Forma->mostrarEmpleados(empleados);
        }
    };
    nConnection* fuente = &kv::cnn();
    QString sql = checadas.sqlEtapa(); // this run's staged rows only
    if (nCheck1) {
        // With the transfer database on, staged punches take a detour: they are inserted into the
        // outside table, and placement then reads from that table, which also brings in punches
        // put there by others. Numbering continues from the highest transaction, so after a
        // maximum of 120 the first insert gets 121.
        const QString maxSql = QStringLiteral("SELECT MAX(TRANSACCION) AS maximo FROM EmpleadoIncidenciaTransaccion");
        nRecordset mx = xavu.open(maxSql);
        while (!mx.ok()) {
            if (ManejaError(kModuloConsola, QStringLiteral("RecolectaChecadas"), maxSql, true) != kv::vbRetry) return false;
            mx = xavu.open(maxSql);
        }
        qint64 next = mx.eof() ? 0 : mx.toLong(QStringLiteral("maximo"));
        mx = nRecordset();
        nRecordset staged = kv::cnn().open(sql);
        while (!staged.ok()) {
            if (ManejaError(kModuloConsola, QStringLiteral("RecolectaChecadas"), sql, true) != kv::vbRetry) return false;
            staged = kv::cnn().open(sql);
        }
        QDateTime primera;
        for (; !staged.eof(); staged.moveNext()) {
            const QDateTime punch = staged.toDateTime(QStringLiteral("CHECADA"));
            if (!primera.isValid() || punch < primera) primera = punch;
            const QDateTime now = QDateTime::currentDateTime();
            const QString ins = QStringLiteral("INSERT INTO [EmpleadoIncidenciaTransaccion] (Empleado,FIncidencia,Transaccion,"
                                               "FTransaccion,FAlta,FMovimiento,TipoMovimiento,Observaciones,Usuario) "
                                               " VALUES(")
                                + QString::number(staged.toLong(QStringLiteral("EMPCVE"))) + QLatin1Char(',')
                                + Sql::sqlDateProveedor(punch.date(), proveedorXavu) + QLatin1Char(',') + QString::number(++next)
                                + QLatin1Char(',') + Sql::sqlDateTimeProveedor(now, proveedorXavu) + QLatin1Char(',')
                                + Sql::sqlDateTimeProveedor(now, proveedorXavu) + QLatin1Char(',')
                                + Sql::sqlDateTimeProveedor(punch, proveedorXavu) + QStringLiteral(",'")
                                + (staged.toLong(QStringLiteral("ENTRADASALIDA")) == 0 ? QStringLiteral("E") : QStringLiteral("S"))
                                + QStringLiteral("','','')");
            while (xavu.execute(ins) < 0) {
                if (ManejaError(kModuloConsola, QStringLiteral("RecolectaChecadas"), ins, true) != kv::vbRetry) return false;
            }
        }
        // The query below uses a strict "greater than", so the start is set one second before the
        // earliest staged punch. With a start of 05/05 00:00:00 and a punch of 03/05 08:00:00, it
        // becomes 03/05 07:59:59 and that punch is included. Without this, late downloads would be
        // copied to the outside table but not placed.
        if (primera.isValid() && primera < inicioXavu) inicioXavu = primera.addSecs(-1);
        sql = QStringLiteral("SELECT EMPLEADO AS EMPCVE, FMovimiento AS CHECADA, TipoMovimiento AS ENTRADASALIDA, '' AS CCTODEPTO, "
                             "usuario  FROM EmpleadoIncidenciaTransaccion WHERE  FMovimiento > ")
              + Sql::sqlDateTimeProveedor(inicioXavu, proveedorXavu) + QStringLiteral(" ORDER BY EMPLEADO,FMovimiento ");
        fuente = &xavu;
        // Starting from the lower limit means that a run without new rows still saves a valid date
        // in XAVUFEC.
        ultima = inicioXavu;
    }
    Globales::clearErr();
    nRecordset rs = fuente->open(sql);
    while (!rs.ok()) {
        // A timeout ends the run at once instead of offering a retry, unlike other failures of
        // this query.
        if (tiempoAgotado()) {
            avisarTiempoAgotado();
            marcarError(p_bForma);
            return false;
        }
        if (ManejaError(kModuloConsola, QStringLiteral("RecolectaChecadas"), sql, true) != kv::vbRetry) return false;
        rs = fuente->open(sql);
    }
    // Read whole first: placing runs its own statements on the same connection.
    struct Fila {
        long emp;
        QDateTime punch;
        int code;
        QString ccto;
    };
    QList<Fila> filas;
    for (; !rs.eof(); rs.moveNext()) {
        // The outside table stores the direction as a letter and the staging table as a number.
        // "E" becomes 0 and anything else 1, the reverse of the conversion made when the punches
        // were inserted.
        filas << Fila{long(rs.value(QStringLiteral("EMPCVE")).toDouble()), rs.toDateTime(QStringLiteral("CHECADA")),
                      nCheck1 ? (rs.text(QStringLiteral("ENTRADASALIDA")) == QLatin1String("E") ? 0 : 1)
                              : int(rs.toLong(QStringLiteral("ENTRADASALIDA"))),
                      rs.text(QStringLiteral("CCTODEPTO"))};
    }
    rs = nRecordset();
    // This global flag must be off again on every way out of the loop, which is why the timeout
    // branch resets it before returning. A new early return inside the loop has to do the same.
    Globales::gbProcesoBatch = true;
    long anterior = -1;
    for (const Fila& f : filas) {
        QCoreApplication::processEvents();
        // Punches before the requested start are dropped before any counter moves, so they appear
        // neither in the totals nor in the saved last date.
        if (p_dtInicio.isValid() && f.punch.date() < p_dtInicio) continue;
        // A row without an employee or a valid time is counted as read but not as placed, so the
        // two totals can differ.
        if (f.emp > 0 && f.punch.isValid()) {
            ++colocadas;
            Globales::clearErr();
            checadas.Inserta_Checada(f.emp, f.punch, false, f.code, f.ccto, false, nCheck2, false, false, 0);
            if (tiempoAgotado()) {
                Globales::gbProcesoBatch = false;
                avisarTiempoAgotado();
                marcarError(p_bForma);
                return false;
            }
        }
        ++leidos;
        // Counts changes of employee, so it depends on the rows coming grouped by employee. The
        // sequence 7, 7, 9 counts two, while 7, 9, 7 would count three.
        if (f.emp != anterior) ++empleados;
        anterior = f.emp;
        mostrar();
        // Rows follow the employee and not the clock, so the last row need not be the latest punch
        // and the maximum has to be tracked.
        if (!ultima.isValid() || f.punch > ultima) ultima = f.punch;
        // A clock set ahead must not push the next import past punches still to come. If it is the
        // 10th at 09:00 and a punch says the 15th, the saved limit falls back to the 9th at 09:00;
        // a later valid punch in the list can raise it again.
        if (ultima > QDateTime::currentDateTime()) ultima = QDateTime::currentDateTime().addDays(-1);
    }
    Globales::gbProcesoBatch = false;
    mostrar();

    if (nCheck1 && ultima.isValid())
        RutinasAsistencia::RegisterPut(QStringLiteral("XAVUFEC"), ultima.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    logConsola(QStringLiteral("   Registros procesados  -> ") + QString::number(colocadas + checadas.m_lEmpComidas));
    logConsola(QStringLiteral(" "));
    // Staged rows are cleared only once the whole list has been gone through. The error exits
    // above return earlier and leave them in place.
    checadas.LimpiaEtapa();

    if (Relojes::edicion() != 751 && RutinasAsistencia::EmpleadosxBorrarHuellas()) {
        logConsola(QStringLiteral("   *** Borrando huellas de nuevos trabajadores dados de baja"));
        if (borraHuellasdeRelojes) borraHuellasdeRelojes();
        logConsola(QStringLiteral("   *** Borrando huellas - Listo."));
    }
    return true;
}

} // namespace kv::devices

namespace kv::devices {

// Picks the nth item, counted from 1, of a list such as "(3,5,8)": item 2 is "5", while items 0
// and 4 give an empty string. It works on a copy, so the caller's text keeps its parentheses.
QString cConsolaRelojes::GetDatoNivel(const QString& texto, int n)
{
    QString t = texto;
    QuitarPArentesis(t);
    const QStringList f = t.split(QLatin1Char(','));
    return n >= 1 && n <= f.size() ? f.at(n - 1) : QString();
}

// Changes the text in place and removes every parenthesis, not just the outer pair. Blanks are
// trimmed at both ends only, so those after a comma stay with their item.
void cConsolaRelojes::QuitarPArentesis(QString& texto)
{
    texto.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    texto = texto.trimmed();
}

// Row 0 backs up all clocks and, when run by hand, asks first and announces the end; a single row
// does neither. The result is true once the backup has run, even if some clocks could not be
// reached, which shows only in the log. The busy flag covers the whole process so the timer can
// see it.
bool cConsolaRelojes::RespaldarHuellas(int reloj, bool automatico)
{
    if (Rows() == 0) {
        if (!automatico) kv::MsgBox(QStringLiteral("No hay relojes en el catálogo."), kv::vbExclamation);
        return false;
    }
    if (reloj == 0 && !automatico
        && kv::MsgBox(QStringLiteral("¿Está seguro que desea respaldar las huellas de los empleados en el sistema?\n"
                                     "El proceso respaldará las huellas de todos los relojes. Puede tardar varios minutos."),
                      kv::vbYesNo | kv::vbQuestion)
               != kv::vbYes)
        return false;
    m_bOcupado = true;
    progreso = ProgresoRespaldo();
    progreso.etiqueta = QStringLiteral("Empleado");
    progreso.marco = true;
    progreso.barra = true;
    mostrarProgreso();
    RespaldaPlantillas(reloj);
    progreso.valor = progreso.maximo;
    progreso.barra = false;
    mostrarProgreso();
    m_bOcupado = false;
    if (reloj == 0 && !automatico) kv::MsgBox(QStringLiteral("Proceso terminado."), kv::vbInformation);
    return true;
}

// Reads the templates of each supported clock and stores one row per employee, clock type and
// clock number in Templet. A clock that does not connect is logged and skipped, and the next one
// is tried.
void cConsolaRelojes::RespaldaPlantillas(int reloj)
{
    const int desde = reloj > 0 ? reloj : 1;
    const int hasta = reloj > 0 ? reloj : Rows();
    for (int row = desde; row <= hasta; ++row) {
        const int tipo = TextMatrix(row, 8).toInt();
        if (tipo != 1 && tipo != 5 && tipo != 7 && tipo != 8) continue;
        ArmaCadena(row);
        const int clave = TextMatrix(row, 2).toInt();
        const QString titulo = QStringLiteral("Reloj: ") + TextMatrix(row, 3);
        progreso.valor = 0;
        progreso.caption = titulo + QStringLiteral("  -  Conectando...");
        mostrarProgreso();
        QString serie, ip, nombre;
        qint32 n = 0;
        QVector<qint32> nums, privs;
        QVector<QVector<QString>> t2;
        QVector<QString> t1, t1b, pws, cards;
        bool ok = false;
        switch (tipo) {
        case 1:
            nombre = rsi->sNombre;
            ok = rsi->Conectar();
            if (ok) {
                serie = rsi->GetSysDevice().trimmed();
                n = rsi->GetPlantillas(nums, t1, t1b);
            } else {
                rsi->Desconectar();
            }
            ip = rsi->gHostIp;
            break;
        case 5:
            nombre = zk.sNombre;
            ok = zk.Conectar();
            if (ok) {
                serie = zk.GetSysDevice();
                n = zk.GetPlantillas(nums, t2, privs, pws);
            }
            ip = zk.gHostIp;
            break;
        case 7:
            nombre = suprema.sNombre = TextMatrix(row, 3);
            // The grid marks this model in column 6. It has no connection step, so it counts as
            // reachable here and any failure appears in the template read; for the same reason it
            // is not disconnected below.
            if (TextMatrix(row, 6) == QLatin1String("Biolite 2")) {
                suprema.m_bMultimedia = true;
                suprema.gHostIp = TextMatrix(row, 5);
                ok = true;
            } else {
                suprema.m_bMultimedia = false;
                if (TextMatrix(row, 4).toUpper().startsWith(QLatin1String("ETH"))) {
                    suprema.gTipoConn = 3;
                    suprema.gHostIp = TextMatrix(row, 5);
                } else {
                    suprema.gTipoConn = 1;
                    suprema.ComPort = qint16(TextMatrix(row, 3).remove(QRegularExpression(QStringLiteral("[^0-9]"))).toInt());
                }
                ok = suprema.Conectar();
            }
            if (ok) n = suprema.GetPlantillas(nums, t1, privs, pws);
            ip = suprema.gHostIp;
            break;
        case 8:
            nombre = sta2.sNombre;
            ok = sta2.Conectar();
            if (ok) n = sta2.GetPlantillas(nums, t2, privs, pws, cards);
            ip = sta2.gHostIp;
            break;
        default:
            break;
        }
        if (!ok) {
            logConsola(QStringLiteral("   No se pudo conectar con el reloj '") + nombre + QLatin1Char('\''));
            continue;
        }
        progreso.barra = true;
        progreso.maximo = n;
        mostrarProgreso();
        // The drivers fill their lists from position 1 and leave 0 unused. The second condition
        // protects against a reported count larger than the list that came back.
        for (int j = 1; j <= n && j < nums.size(); ++j) {
            QCoreApplication::processEvents();
            const qint64 emp = nums[j];
            progreso.valor = j;
            progreso.empleado = RutinasAsistencia::PadCero(qlonglong(emp), 7);
            progreso.caption = titulo + QStringLiteral("  -  Empleado: ") + QString::number(emp);
            mostrarProgreso();
            QString hp;
            // Eleven places let the index match the column number, so hd[1] goes to TEM_TEMHD1 and
            // hd[10] to TEM_TEMHD10.
            QVector<QString> hd(11);
            QString nivel, pw;
            int limite = 0;
            switch (tipo) {
            case 1:
                hp = t1.value(j);
                limite = rsi->GetLimiteRechazo(qint32(emp));
                break;
            case 5:
                for (int k = 1; k <= 10; ++k) hd[k] = t2.value(j).value(k);
                nivel = QString::number(privs.value(j));
                pw = pws.value(j);
                break;
            case 7:
                hd[1] = t1.value(j);
                nivel = QString::number(privs.value(j));
                break;
            case 8:
                // This type numbers its two templates from 0, so they move up one place to fit the
                // columns. The hp slot, which holds the hand template for type 1, carries the card
                // here.
                hd[1] = t2.value(j).value(0);
                hd[2] = t2.value(j).value(1);
                hp = cards.value(j);
                nivel = QString::number(privs.value(j));
                pw = pws.value(j);
                break;
            default:
                break;
            }
            // Clock-user passwords are kept sealed, never as read.
            const QString pwGuardado = Relojes::guardarPassword(pw);
            const QString cond = QStringLiteral("tem_clave = %1 and tem_tipo = %2 and tem_relcve = %3").arg(emp).arg(tipo).arg(clave);
            const QVariant existe = kv::cnn().scalar(QStringLiteral("SeLect COUNT(*) from templet where ") + cond);
            const bool nuevo = existe.toLongLong() == 0;
            tSqlMake s;
            s.Inicializa(QStringLiteral("Templet"), nuevo ? tSqlMake::Insert : tSqlMake::Update);
            s.AddKey(QStringLiteral("TEM_CLAVE"), emp);
            s.AddKey(QStringLiteral("TEM_TIPO"), tipo);
            s.AddKey(QStringLiteral("TEM_RELCVE"), clave);
            s.Add(QStringLiteral("TEM_TEMHP"), hp);
            for (int k = 1; k <= 10; ++k) {
                // A new row gets all ten columns, but an update writes only those this clock type
                // fills, so the others keep what is stored. Updating type 8 touches columns 1 and
                // 2, type 7 only column 1, type 5 all ten and type 1 none of them, as its template
                // goes in TEM_TEMHP.
                const bool delTipo = tipo == 5 || (tipo == 7 && k == 1) || (tipo == 8 && k <= 2);
                if (nuevo || delTipo) s.Add(QStringLiteral("TEM_TEMHD%1").arg(k), hd[k]);
            }
            s.Add(QStringLiteral("TEM_IP"), ip);
            s.Add(QStringLiteral("Tem_Serie"), serie);
            s.Add(QStringLiteral("Tem_Nivel"), nivel);
            s.Add(QStringLiteral("Tem_Password"), pwGuardado);
            s.Add(QStringLiteral("Tem_LimiteRechazo"), limite);
            while (s.Execute() < 0) {
                if (ManejaError(kModuloConsola, QStringLiteral("RespaldaPlantillas"), s.sql(), true) != kv::vbRetry) return;
            }
        }
        switch (tipo) {
        case 1: rsi->Desconectar(); break;
        case 5: zk.Desconectar(); break;
        case 7:
            if (!suprema.m_bMultimedia) suprema.Desconectar();
            break;
        case 8: sta2.Desconectar(); break;
        default: break;
        }
        logConsola(QStringLiteral("  Empleados respaldados --> ") + QString::number(n));
        logConsola(QString());
        progreso.marco = false;
        progreso.caption = titulo + QStringLiteral("  -  Terminado");
        mostrarProgreso();
    }
}

void cConsolaRelojes::mostrarProgreso()
{
    // The observer is optional, so a backup without a window runs the same and simply shows no
    // progress.
    if (avanceRespaldo) avanceRespaldo(progreso);
}

// Connects the clock of a row for a single command, taking its settings mainly from the grid
// columns. The clock type is made global before connecting, because getHora, PonerHora and
// desconectarComando choose their driver by it and take no row. Call it first, and finish with
// desconectarComando before moving to another row.
bool cConsolaRelojes::conectarComando(int row)
{
    const int tipo = TextMatrix(row, 8).toInt();
    Relojes::gRelojTipo = tipo;
    const QString col4 = TextMatrix(row, 4);
    const bool eth = col4.toUpper().startsWith(QLatin1String("ETH"));
    const int puerto = int(RutinasAsistencia::lVal(col4));
    bool ok = false;
    switch (tipo) {
    case 1:
        if (col4.left(3) == QLatin1String("ETH")) {
            rsi->gTipoConn = 3;
            rsi->gHostIp = TextMatrix(row, 5);
            rsi->ReaderID = 0;
        } else {
            rsi->gTipoConn = 1;
            rsi->ReaderID = qint16(TextMatrix(row, 2).toInt());
        }
        rsi->BaudRate = 9600;
        rsi->ComPort = Relojes::puertoHandPunch(RutinasAsistencia::lVal(TextMatrix(row, 7).section(QLatin1Char('|'), 0, 0)));
        rsi->sNombre = TextMatrix(row, 3);
        ok = rsi->Conectar();
        // This driver is disconnected even after a failed attempt, as in collection and backup.
        if (!ok) rsi->Desconectar();
        break;
    case 5:
        zk.gTipoConn = eth ? 3 : 1;
        if (eth) zk.gHostIp = TextMatrix(row, 5);
        else zk.ComPort = qint16(puerto);
        zk.sNombre = TextMatrix(row, 3);
        ok = zk.Conectar();
        if (ok) {
            zk.GetSysDevice();
            zk.m_bMultimedia = TextMatrix(row, 6) == QStringLiteral("Sí");
        }
        break;
    case 7:
        suprema.m_bMultimedia = TextMatrix(row, 6) == QLatin1String("Biolite 2");
        suprema.sNombre = TextMatrix(row, 3);
        if (suprema.m_bMultimedia) {
            suprema.gHostIp = TextMatrix(row, 5);
            // No contact is made for this model, so success here does not prove that the clock
            // answers. The first real command will show it, and desconectarComando leaves it alone
            // as well.
            ok = true;
            break;
        }
        suprema.gTipoConn = eth ? 3 : 1;
        if (eth) suprema.gHostIp = TextMatrix(row, 5);
        else suprema.ComPort = qint16(puerto);
        ok = suprema.Conectar();
        break;
    case 8:
        sta2.Password = Relojes::passwordGuardado(TextMatrix(row, 7).split(QLatin1Char('|')).value(1)).toInt();
        sta2.gTipoConn = eth ? 3 : 1;
        if (eth) sta2.gHostIp = TextMatrix(row, 5);
        else sta2.ComPort = qint16(puerto);
        sta2.sNombre = TextMatrix(row, 3);
        ok = sta2.Conectar();
        break;
    default:
        return false;
    }
    if (!ok) logConsola(QStringLiteral("   No se pudo conectar con el reloj '") + TextMatrix(row, 3) + QLatin1Char('\''), 1);
    return ok;
}

void cConsolaRelojes::desconectarComando()
{
    switch (Relojes::gRelojTipo) {
    case 1: rsi->Desconectar(); break;
    case 5: zk.Desconectar(); break;
    case 7:
        // Mirrors conectarComando, which opens no connection for the multimedia model.
        if (!suprema.m_bMultimedia) suprema.Desconectar();
        break;
    case 8: sta2.Desconectar(); break;
    default: break;
    }
}

// Asks the driver chosen by the last conectarComando and returns two lines, the time and then the
// date with a Spanish month name. A failed read or an unknown type gives "Error!", so callers must
// not parse the result without checking for it.
QString cConsolaRelojes::getHora()
{
    qint32 d = 0, mo = 0, y = 0, h = 0, mi = 0, s = 0;
    bool ok = false;
    switch (Relojes::gRelojTipo) {
    case 1: ok = rsi->GetFechaHora(d, mo, y, h, mi, s); break;
    case 5: ok = zk.GetFechaHora(d, mo, y, h, mi, s); break;
    case 7: ok = suprema.GetFechaHora(d, mo, y, h, mi, s); break;
    case 8: ok = sta2.GetFechaHora(d, mo, y, h, mi, s); break;
    default: break;
    }
    if (!ok) return QStringLiteral("Error!");
    // Some clocks report the year with two digits: 24 becomes 2024, while a full 2024 is left as
    // it is.
    if (y < 100) y += 2000;
    const QDateTime t(QDate(y, mo, d), QTime(h, mi, s));
    return QStringLiteral("  ") + t.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("\r\n")
           + QLocale(QLocale::Spanish, QLocale::Mexico).toString(t.date(), QStringLiteral("dd/MMM/yyyy"));
}

// Sets the time on the clock selected by conectarComando. Types 1 and 5 receive separate parts
// with a two-digit year, so 2024 is sent as 24, while types 7 and 8 take the whole date. The busy
// flag is cleared on both ways out, so a caller that raised it does not have to lower it.
bool cConsolaRelojes::PonerHora(const QDateTime& d)
{
    const int dia = d.date().day(), mes = d.date().month(), anio = d.date().year() % 100;
    const int h = d.time().hour(), mi = d.time().minute(), s = d.time().second();
    bool ok = false;
    switch (Relojes::gRelojTipo) {
    case 1:
        ok = rsi->SetFechaHora(dia, mes, anio, h, mi, s);
        logConsola(ok ? QStringLiteral(" Se cambió la hora del lector.") : QStringLiteral(" No se pudo cambiar la hora del lector."), 1);
        m_bOcupado = false;
        return ok;
    case 5: ok = zk.SetFechaHora(dia, mes, anio, h, mi, s); break;
    case 7: ok = suprema.SetFechaHora(d); break;
    case 8: ok = sta2.SetFechaHora(d); break;
    default: break;
    }
    const QString nombre = Relojes::gRelojTipo == 5 ? zk.sNombre : Relojes::gRelojTipo == 7 ? suprema.sNombre : sta2.sNombre;
    if (ok)
        logConsola(QStringLiteral("Se actualizó la fecha y hora del lector '") + nombre + QStringLiteral("' a -> ")
                + d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
            1);
    else
        logConsola(QStringLiteral(" No se puedo cambiar la hora del lector."), 1);
    m_bOcupado = false;
    return ok;
}

} // namespace kv::devices

#include "core/cAuditoria.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "engine/ResolutorTurnos.h"
#include "engine/tCacheEmpDescansos.h"

namespace kv::devices {

// Writes scheduled times as if they had been punched, for employees marked as directors with a
// shift and a payroll. For each one it walks from the last day with punches to today and skips
// rest days, holidays, days without an entry time and days that already hold punches or an absence
// mark. Giving up on a database error leaves the days already written.
void cConsolaRelojes::RegistrarChecadasDirectivos(bool p_bVigentesOnly)
{
    QString sql = QStringLiteral("Select NTRAB, NTURNO, NNOMI, NCCTO, NDEP,NDIASDESC,NDESCVARIABLE,NEMPFECA,NROLCVE "
                                 "from [Catalogo Empleados] where NTURNO>0 And NNOMI>0 And Directivo=")
                  + Sql::SqlTrue();
    if (p_bVigentesOnly) sql += QStringLiteral(" AND NVIGENTE=") + Sql::SqlTrue();
    sql += QStringLiteral(" ORDER BY NNOMI,NTRAB");
    struct Directivo {
        long ntrab;
        int turno, ccto, depto;
        QString dias;
        bool variable;
        QDate inicio;
        int rol;
    };
    // The employees are read into a list so that the recordset is closed before the many
    // statements of the main loop start.
    QList<Directivo> lista;
    {
        nRecordset rs = kv::cnn().open(sql);
        while (!rs.ok()) {
            if (ManejaError(kModuloConsola, QStringLiteral("RegistrarChecadasDirectivos"), sql, true) != kv::vbRetry) return;
            rs = kv::cnn().open(sql);
        }
        for (; !rs.eof(); rs.moveNext())
            lista << Directivo{long(rs.toLong(QStringLiteral("NTRAB"))), int(rs.toLong(QStringLiteral("NTURNO"))),
                               int(rs.toLong(QStringLiteral("NCCTO"))), int(rs.toLong(QStringLiteral("NDEP"))),
                               rs.text(QStringLiteral("NDIASDESC")), rs.toBool(QStringLiteral("NDESCVARIABLE")),
                               rs.toDate(QStringLiteral("NEMPFECA")), int(rs.toLong(QStringLiteral("NROLCVE")))};
    }
    if (lista.isEmpty()) return;
    // The second button is the default, so pressing Enter by habit answers No and nothing is
    // generated.
    if (kv::MsgBox(QStringLiteral("¿Desea generar las checadas de Directivos en este momento?\r\nEste proceso puede tardar varios minutos."),
                   kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2)
        != kv::vbYes)
        return;

    const QDate hoy = QDate::currentDate();
    cHorario horario;
    horario.Leer();
    cAuditoria auditoria;
    std::unique_ptr<tCacheEmpDescansos> cache;
    const bool porEmpleado = kv::engine::origenDescansos(cParametrosMotor::actuales().TURNO_POR) == kv::engine::OrigenTurno::Empleado;
    for (const Directivo& d : lista) {
        const QString ultimo = QStringLiteral("SELECT MAX(REG_FCH) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = %1 AND (REG_ENTRADA1 <> 0 "
                                              "OR REG_SALIDA1 <> 0 OR REG_ENTRADA2 <> 0 OR REG_SALIDA2 <> 0)")
                                   .arg(d.ntrab);
        nRecordset u = kv::cnn().open(ultimo);
        while (!u.ok()) {
            if (ManejaError(kModuloConsola, QStringLiteral("RegistrarChecadasDirectivos"), ultimo, true) != kv::vbRetry) return;
            u = kv::cnn().open(ultimo);
        }
        const QDate ult = u.eof() ? QDate() : nConnection::toDateTime(u.value(0)).date();
        u = nRecordset();
        // Starting on the last punched day itself does no harm, because a day with punches is
        // skipped below. With the last punch on the 7th and today the 10th, the 8th to the 10th
        // can be filled. Someone without any punches gets only today.
        const QDate ini = ult.isValid() ? ult : hoy;
        std::vector<bool> festivos;
        int cuantos = 0;
        RutinasAsistencia::LeerFestivos(festivos, ini, hoy, cuantos);
        std::vector<bool> descansos;
        // With rest days by employee a rotation's rest days are its own, whatever the weekly mask
        // says: the pre-payroll pays them so.
        const bool delCache = d.variable || (d.rol != 0 && porEmpleado);
        if (delCache) {
            // The cache is loaded the first time an employee needs it and then reused for the
            // rest. If all of them follow the weekly mask, it is not read at all.
            if (!cache) {
                cache = std::make_unique<tCacheEmpDescansos>();
                cache->Leer(hoy, 0, true);
            }
            int cuenta = 0, turnoProg = 0;
            bool flotante = false, variable = true;
            cache->Buscar(d.ntrab, ini, hoy, d.dias, d.ccto, d.depto, descansos, nullptr, cuenta, flotante, 0, variable, turnoProg);
        }
        int i = 0;
        // The index i is the distance in days from ini and selects the entry in both festivos and
        // descansos. It advances in the loop header so that every continue below keeps it in step
        // with the date.
        for (QDate dia = ini; dia <= hoy; dia = dia.addDays(1), ++i) {
            if (d.inicio.isValid() && dia < d.inicio) continue;
            const QString filaSql = QStringLiteral(" SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH =") + Sql::sqlDate(dia)
                                    + QStringLiteral(" AND  REG_EMPCVE = ") + QString::number(d.ntrab);
            bool nuevo = true;
            {
                nRecordset r = kv::cnn().open(filaSql);
                while (!r.ok()) {
                    if (ManejaError(kModuloConsola, QStringLiteral("RegistrarChecadasDirectivos"), filaSql, true) != kv::vbRetry) return;
                    r = kv::cnn().open(filaSql);
                }
                if (!r.eof()) {
                    const long marcas = r.toLong(QStringLiteral("REG_ESVAC")) + r.toLong(QStringLiteral("REG_ESINC"))
                                        + r.toLong(QStringLiteral("REG_ESSAN")) + r.toLong(QStringLiteral("REG_ESPER"));
                    const long punches = r.toLong(QStringLiteral("REG_ENTRADA1")) + r.toLong(QStringLiteral("REG_SALIDA1"))
                                       + r.toLong(QStringLiteral("REG_ENTRADA2")) + r.toLong(QStringLiteral("REG_SALIDA2"));
                    // Any mark or punch means the day is already accounted for and must not be
                    // overwritten. A row that exists with all of them at zero is reused, and the
                    // write below becomes an update.
                    if (marcas != 0 || punches != 0) continue;
                    nuevo = false;
                }
            }
            const int wd = RutinasAsistencia::DiaSemana(dia);
            // The weekly mask has one letter per weekday and "S" means rest. Weekdays count from 1
            // and the text from 0, so with "NNNNNNS" weekday 7 reads position 6 and is a rest day.
            // An index past the end of the cached list counts as a working day.
            const bool descanso =
                delCache ? (i < int(descansos.size()) && descansos[size_t(i)]) : d.dias.mid(wd - 1, 1) == QLatin1String("S");
            if (descanso) continue;
            if (i < int(festivos.size()) && festivos[size_t(i)]) continue;
            bool h = false;
            auto hora = [&](int slot) { return QTime(0, 0).addSecs(horario.ObtenerHorario(wd, d.turno, slot, h)); };
            auto cod = [](const QTime& t) { return RutinasAsistencia::Time2Int(t, 1); };
            // The schedule slots are 1 entry, 2 exit, 3 start of the meal and 4 return from it.
            // This is not the order of the day, which matters when they are matched to columns and
            // audit slots below.
            const QTime tEnt = hora(1), tSal = hora(2), tCom = hora(3), tReg = hora(4);
            const int entrada = cod(tEnt);
            if (horario.ObtenerHorario(wd, d.turno, 1, h) == 0 || entrada <= 1) continue;
            // A time code of 1 is treated as no time set and stored as 0. A shift without a meal
            // thus gets empty meal columns, and the audit loop skips those punches.
            auto cero = [](int v) { return v == 1 ? 0 : v; };
            const int salida = cero(cod(tSal)), comida = cero(cod(tCom)), regreso = cero(cod(tReg));
            const QDateTime fEnt(dia, tEnt);
            QDate fechaEnt = RutinasAsistencia::DiaDeregistroEntrada(horario, d.turno, fEnt);
            if (fechaEnt > dia) fechaEnt = dia.addDays(-1);
            tSqlMake s;
            s.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), nuevo ? tSqlMake::Insert : tSqlMake::Update);
            s.AddKey(QStringLiteral("REG_FCH"), dia, true, tSqlMake::Date);
            s.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(d.ntrab));
            s.Add(QStringLiteral("REG_TURNO"), d.turno);
            s.Add(QStringLiteral("REG_FECHAENT"), fechaEnt, true, tSqlMake::Date);
            s.Add(QStringLiteral("REG_CCTO"), d.ccto);
            s.Add(QStringLiteral("REG_DEPTO"), d.depto);
            // The columns follow the day in pairs. With a shift of 08:00 to 17:00 and a meal from
            // 13:00 to 14:00, ENTRADA1 gets 08:00, SALIDA1 13:00, ENTRADA2 14:00 and SALIDA2
            // 17:00, so the end of the shift belongs in the second exit.
            s.Add(QStringLiteral("REG_ENTRADA1"), entrada);
            s.Add(QStringLiteral("REG_ENTRADA2"), regreso);
            s.Add(QStringLiteral("REG_SALIDA1"), comida);
            s.Add(QStringLiteral("REG_SALIDA2"), salida);
            for (const char* c : {"REG_HESUPCVE", "REG_HEHORAS", "REG_COM1", "REG_COM2", "REG_COM3", "REG_CIMPORTE", "REG_USUARIO",
                                  "REG_MOTCVE", "Reg_EsFestivo"})
                s.Add(QString::fromLatin1(c), 0);
            s.Add(QStringLiteral("REG_MODIFICADO"), QDateTime(Sql::zeroDate(), QTime(0, 0)), true, tSqlMake::DateTime);
            // These flags are set only on a new row. On an update they are left alone, so a value
            // in one of those not tested above is kept.
            if (nuevo)
                for (const char* c : {"Reg_esInc", "Reg_esPer", "Reg_esSan", "Reg_esVac", "Reg_esPAR", "Reg_esPEsp", "Reg_Descanso",
                                      "Reg_PagVac", "Reg_MinPer", "Reg_IniPer", "Reg_HEMotivo", "Reg_PagarIncapacidad"})
                    s.Add(QString::fromLatin1(c), 0);
            while (s.Execute() < 0) {
                if (ManejaError(kModuloConsola, QStringLiteral("RegistrarChecadasDirectivos"), s.sql(), true) != kv::vbRetry) return;
            }
            // Each generated punch is logged at its own time, coded with the slot it filled.
            struct P {
                int valor;
                QTime t;
                int slot;
            };
            for (const P& p : {P{entrada, tEnt, 1}, P{salida, tSal, 4}, P{comida, tCom, 2}, P{regreso, tReg, 3}}) {
                if (p.valor <= 0) continue;
                // A time earlier than the entry belongs to the next calendar day. For a shift from
                // 22:00 to 06:00, the exit is logged on the following date, while the day it is
                // credited to is still passed as dia.
                const QDateTime cuando(p.t < tEnt ? dia.addDays(1) : dia, p.t);
                // The logged code is the stored value less one plus the slot, where the slots run
                // 1 entry, 2 meal, 3 return and 4 exit. A stored value of 481 would be logged as
                // 481 for the entry and as 484 for the exit.
                auditoria.Agregar(d.ntrab, cuando, (p.valor - 1) + p.slot, 1, 0, false, dia, QStringLiteral("0"), QString());
            }
        }
    }
    kv::MsgBox(QStringLiteral("Proceso terminado."), kv::vbInformation);
}

} // namespace kv::devices
