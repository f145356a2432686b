/*
 * Copies, deletes and synchronises fingerprints between clocks and the TEMPLET table, which keeps
 * a row per employee, clock kind and clock key. ConectarReloj picks one of four drivers by kind
 * (1, 5, 7 or 8) and remembers it in m_tipo, and the later steps go through that driver. Copies
 * are taken from the stored rows, not from the source clock. Rows tied to a deletion on a clock go
 * only after the clock has been checked. The methods also build the lists of clocks and employees
 * and keep the user's last choices.
 */
#include "devices/cAdminHuellas.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tSqlMake.h"
#include "devices/Relojes.h"

#include <QCoreApplication>

namespace kv::devices {

namespace {
// Passed with each query as the module it belongs to, beside the name of the routine.
const QString kModuloAdminHuellas = QStringLiteral("VA_ADMINHUELLAS");

void logAdmin(const QString& text, int style = 0)
{
    Globales::AgregarComentario(text, Relojes::Rich1(), style);
}

nRecordset abrir(const QString& sql, const QString& rutina)
{
    return kv::sql::abrir(sql, {}, {kModuloAdminHuellas, rutina});
}

// Selects one employee's row on one clock: 12, 5 and 3 give tem_clave = 12, tem_tipo = 5 and
// tem_relcve = 3. The kind is needed because clocks of different kinds can share a key.
QString condTemplet(qint64 empleado, int tipo, int clave)
{
    return QStringLiteral("tem_clave = %1 and  tem_tipo = %2 and tem_relcve =%3").arg(empleado).arg(tipo).arg(clave);
}
} // namespace

cAdminHuellas::cAdminHuellas(QObject* parent) : QObject(parent)
{
    nuevosDrivers();
}

cAdminHuellas::~cAdminHuellas() = default;

// Replaces all four drivers, which drops the settings and connection flags left by earlier clocks.
// The old objects are destroyed, so pointers to them must not be kept across this call.
void cAdminHuellas::nuevosDrivers()
{
    rsi = std::make_unique<RSI_WZ>();
    zk = std::make_unique<ZK_WZ>();
    suprema = std::make_unique<Suprema_SDK>();
    sta2 = std::make_unique<Anviz_SDK>();
}

// Takes a key made of kind and clock number, and a settings text cut at "|" whose field positions
// depend on the kind. Fills in the chosen driver's settings and connects it. The two global values
// and m_tipo change even when the connection fails.
bool cAdminHuellas::ConectarReloj(const QString& claveReloj, const QString& datos, const QString& nombre)
{
    // "5-3" gives kind 5 and clock 3.
    const int tipo = claveReloj.section(QLatin1Char('-'), 0, 0).toInt();
    Relojes::gRelojTipo = tipo;
    Relojes::gRelojClave = quint8(claveReloj.section(QLatin1Char('-'), 1).toInt());
    m_tipo = tipo;
    const QStringList f = datos.split(QLatin1Char('|'));
    // A text with fewer than two fields is refused before a driver is touched, and without the log
    // line at the end.
    if (f.size() < 2) return false;
    const QString ip = f.value(4).trimmed();
    bool ok = false;
    switch (tipo) {
    case 1: {
        rsi->sNombre = nombre;
        // Kind 1 keeps its address in field 2, the other kinds in field 4. A filled address means
        // network (connection kind 3) with reader 0; an empty one means the serial line (kind 1)
        // with the clock's own key as reader.
        const QString ip1 = f.value(2).trimmed();
        if (!ip1.isEmpty()) {
            rsi->gTipoConn = 3;
            rsi->gHostIp = ip1;
            rsi->ReaderID = 0;
        } else {
            rsi->gTipoConn = 1;
            rsi->ComPort = Relojes::puertoHandPunch(RutinasAsistencia::lVal(f.value(0)));
            rsi->BaudRate = qint16(f.value(1).toInt());
            rsi->ReaderID = Relojes::gRelojClave;
        }
        ok = rsi->Conectar();
        if (!ok) rsi->Desconectar();
        break;
    }
    case 5:
        zk->sNombre = nombre;
        if (!ip.isEmpty()) {
            zk->gTipoConn = 3;
            zk->gHostIp = ip;
        } else {
            zk->gTipoConn = 1;
            // Without an address, field 2 holds the serial port for this kind, whereas kinds 1 and
            // 7 take it from field 0.
            zk->ComPort = qint16(f.value(2).toInt());
        }
        // Field 8 is the ninth, so a shorter text means not multimedia, as does a value other than
        // "1".
        zk->m_bMultimedia = f.size() > 8 && f.value(8) == QLatin1String("1");
        ok = zk->Conectar();
        break;
    case 7:
        suprema->sNombre = nombre;
        if (!ip.isEmpty()) {
            suprema->gTipoConn = 3;
            suprema->gHostIp = ip;
            suprema->ReaderID = 0;
        } else {
            suprema->gTipoConn = 1;
            suprema->ComPort = qint16(f.value(0).toInt());
            suprema->BaudRate = qint16(f.value(1).toInt());
            suprema->ReaderID = Relojes::gRelojClave;
        }
        suprema->m_bMultimedia = f.size() == 9 && f.value(8) == QLatin1String("1");
        // A multimedia clock of this kind is accepted without opening a connection, so
        // m_bConectado is not set here. That is why the copying methods also test m_bMultimedia
        // for kind 7.
        if (suprema->m_bMultimedia) return true;
        ok = suprema->Conectar();
        if (!ok) suprema->Desconectar();
        break;
    case 8:
        sta2->sNombre = nombre;
        if (!ip.isEmpty()) {
            sta2->gTipoConn = 3;
            sta2->gHostIp = ip;
            sta2->Password = Relojes::passwordGuardado(f.value(1)).toInt();
        }
        ok = sta2->Conectar();
        if (!ok) sta2->Desconectar();
        break;
    default:
        return false;
    }
    if (!ok) logAdmin(QStringLiteral("   No se pudo conectar con el reloj '") + nombre + QLatin1Char('\''));
    return ok;
}

void cAdminHuellas::Desconectar()
{
    // Goes by m_tipo, set at the last ConectarReloj, and not by the global kind, which the loops
    // below overwrite with that of the row in hand. Before a clock has been chosen, the drivers
    // may all be left alone.
    switch (m_tipo) {
    case 1: rsi->Desconectar(); break;
    case 5: zk->Desconectar(); break;
    case 7: suprema->Desconectar(); break;
    case 8: sta2->Desconectar(); break;
    default: break;
    }
}

// Gives the employee numbers the connected clock holds. No value means that the clock cannot be
// listed, which differs from an empty set: a clock that lists nobody.
std::optional<QSet<qint64>> cAdminHuellas::usuariosDelReloj(int tipo)
{
    QVector<QString> nums;
    qint32 n = 0;
    switch (tipo) {
    case 1: n = rsi->GetEmpleados(nums); break;
    case 5: n = zk->GetEmpleados(nums); break;
    case 7: {
        if (suprema->m_bMultimedia) return std::nullopt;
        QVector<QString> p, w;
        n = suprema->GetPrivilegios(nums, p, w);
        break;
    }
    case 8: n = sta2->GetEmpleados(nums); break;
    default: return std::nullopt;
    }
    QSet<qint64> s;
    // The drivers fill their lists from index 1, so entry 0 is skipped; the second test stops the
    // loop if the count exceeds the array.
    for (int i = 1; i <= n && i < nums.size(); ++i) s.insert(nums[i].toLongLong());
    return s;
}

// Hands back the driver's own answer, which callers check against a fresh user list before they
// drop the stored row.
bool cAdminHuellas::borrarDelReloj(int tipo, qint64 empleado)
{
    switch (tipo) {
    case 1: return rsi->BorrarEmpleado(qint32(empleado));
    case 5: return zk->BorrarEmpleado(qint32(empleado));
    case 7: return suprema->BorrarEmpleado(qint32(empleado));
    case 8: return sta2->BorrarEmpleado(qint32(empleado));
    default: return false;
    }
}

bool cAdminHuellas::borradoConfirmado(const std::optional<QSet<qint64>>& quedan, qint64 empleado, bool respuesta)
{
    // A clock that cannot list its users leaves only its own answer to go by.
    if (!quedan) return respuesta;
    // The list outweighs the clock's answer: if employee 12 is no longer listed the deletion
    // counts even after a false answer, and if 12 is still there a true answer does not help.
    return !quedan->contains(empleado);
}

// Works through the rows with one connection per run of equal clock keys. SoloBase removes just
// the stored row, RelojYBase deletes on the clock and removes the row after confirmation, and the
// remaining option deletes on the clock only. The result is false when a confirmation fails or a
// clock of kind 8 cannot be reached.
bool cAdminHuellas::BorrarHuellas(const QList<Fila>& filas, Opcion opcion, bool soloVigentes)
{
    bool errores = false;
    QString abierto;
    bool conectado = false;
    // Users asked to leave the open clock, with its answer; their TEMPLET rows go only once the
    // clock, listed again, no longer holds them (some drivers report success whatever happened).
    QList<QPair<qint64, bool>> porConfirmar;
    int tipoAbierto = 0, claveAbierta = 0;
    // Lists the clock once for all pending employees. It reads the open clock's kind and key by
    // reference, so it must run while that clock is still connected and before those two variables
    // take the next clock's values.
    auto confirmar = [&] {
        if (porConfirmar.isEmpty()) return;
        const std::optional<QSet<qint64>> quedan = usuariosDelReloj(tipoAbierto);
        for (const auto& [emp, respuesta] : porConfirmar) {
            if (borradoConfirmado(quedan, emp, respuesta))
                Sql::SqlDelete(QStringLiteral("templet"), condTemplet(emp, tipoAbierto, claveAbierta));
            else
                errores = true;
        }
        porConfirmar.clear();
    };
    for (const Fila& f : filas) {
        if (f.empleado == 0) continue;
        if (soloVigentes && !RutinasAsistencia::EmpleadoVigente(long(f.empleado))) continue;
        const int tipo = f.claveReloj.section(QLatin1Char('-'), 0, 0).toInt();
        const int clave = f.claveReloj.section(QLatin1Char('-'), 1).toInt();
        // Keys "5-1", "5-1", "5-2" open two connections, while "5-1", "5-2", "5-1" open three, so
        // rows should come grouped by clock.
        if (f.claveReloj != abierto) {
            if (!abierto.isEmpty()) {
                confirmar();
                Desconectar();
            }
            conectado = ConectarReloj(f.claveReloj, f.datos, f.nombre);
            // Remembered even after a failed connection, so the remaining rows of that clock are
            // skipped without a new attempt each.
            abierto = f.claveReloj;
            tipoAbierto = tipo;
            claveAbierta = clave;
        }
        Relojes::gRelojTipo = tipo;
        Relojes::gRelojClave = quint8(clave);
        if (!conectado) {
            if (tipo == 8) errores = true;
            continue;
        }
        if (progreso) progreso(QStringLiteral("Borrando huella digital del empleado %1. por favor espere...").arg(f.empleado));
        if (opcion == SoloBase) {
            Sql::SqlDelete(QStringLiteral("templet"), condTemplet(f.empleado, tipo, clave));
            continue;
        }
        const bool ok = borrarDelReloj(tipo, f.empleado);
        // The row is not deleted yet; employee and answer wait until the clock is left, so that
        // one listing serves them all.
        if (opcion == RelojYBase) porConfirmar << qMakePair(f.empleado, ok);
    }
    if (!abierto.isEmpty()) {
        // No further key change follows the last clock, so its pending deletions are settled here.
        confirmar();
        Desconectar();
    }
    return !errores;
}

// Sends one employee's stored templates to the clock already connected. The row is looked up by
// kind and source key, so source and destination must be of the same kind. Nothing happens when
// the row is missing or the driver is not connected, and no result is reported.
void cAdminHuellas::CopiarHuella(qint64 empleado, int tipo, int, int origen)
{
    // The left join keeps templates whose employee is not in the catalogue; the name is then
    // missing but the copy still goes ahead.
    const QString sql = QStringLiteral("Select  tem.*, ce.nnom from templet as tem left join [catalogo empleados] as ce on ce.ntrab = "
                                       "tem.tem_clave  where  tem.tem_clave = %1 and tem_tipo = %2  and tem_relcve  = %3")
                            .arg(empleado)
                            .arg(tipo)
                            .arg(origen);
    nRecordset rs = abrir(sql, QStringLiteral("CopiarHuella"));
    if (!rs.ok() || rs.eof()) return;
    // Eleven entries, because the ZK driver counts template columns from 1; entry 0 stays empty.
    QVector<QString> t(11);
    for (int i = 1; i <= 10; ++i) t[i] = rs.text(QStringLiteral("TEM_TEMHD%1").arg(i));
    const qint32 nivel = qint32(rs.text(QStringLiteral("Tem_Nivel")).toInt());
    const QString password = Relojes::passwordPlantilla(rs.text(QStringLiteral("Tem_Password")), tipo);
    const QString nnom = rs.text(QStringLiteral("nnom"));
    switch (tipo) {
    case 5:
        // The two empty texts make the driver take its templates from the array.
        if (zk->m_bConectado) zk->InsertaHuella(qint32(empleado), QString(), QString(), t, nivel, password, nnom);
        break;
    case 1:
        if (rsi->m_bConectado)
            rsi->InsertaHuella(qint32(empleado), rs.text(QStringLiteral("TEM_TEMHP")), qint16(rs.toLong(QStringLiteral("Tem_LimiteRechazo"))));
        break;
    case 7:
        if (suprema->m_bConectado || suprema->m_bMultimedia) suprema->InsertaHuella(qint32(empleado), t, nivel, password, nnom);
        break;
    case 8:
        if (sta2->m_bConectado) {
            QString pat, mat, nombres;
            RutinasAsistencia::DesglosaNombre(nnom, pat, mat, nombres);
            // This driver gets just two templates, in an array counted from 0: t[1] becomes entry
            // 0 and t[2] entry 1.
            QVector<QString> two{t[1], t[2]};
            sta2->InsertaHuella(qint32(empleado), two, nivel, password, nombres, rs.text(QStringLiteral("TEM_TEMHP")));
        }
        break;
    default:
        break;
    }
}

// Brings clocks of the same kind to the same set of employees, using the first clock as a hub.
// Templates of the other clocks are first gathered on the hub, then the hub's rows are spread to
// each of the others. With clocks 1, 2 and 3, an employee stored only for 3 goes to 1 and from
// there to 2. A clock that cannot be reached is passed over; a failed query or insert ends the run
// with false.
bool cAdminHuellas::Sincronizar()
{
    nuevosDrivers();
    // The order puts the lowest key first within each kind, which makes that clock the hub.
    nRecordset rs = abrir(QStringLiteral("SELECT REL_TIPO, REL_CVE FROM [RELOJES] ORDER BY REL_TIPO, REL_CVE"), QStringLiteral("Sincronizar"));
    if (!rs.ok()) return false;
    QMap<int, QList<int>> porTipo;
    for (; !rs.eof(); rs.moveNext()) porTipo[int(rs.toLong(QStringLiteral("REL_TIPO")))] << int(rs.toLong(QStringLiteral("REL_CVE")));

    // Terminated employees and those whose fingerprints are to be removed are not spread again.
    const QString excluidos = QStringLiteral(" AND TEM_CLAVE NOT IN (SELECT NTRAB FROM [Catalogo Empleados] WHERE NVIGENTE = 0 "
                                             "OR BorraHuellas = 1)");
    // Looks up the clock's settings anew and opens it; a clock missing from the table counts as
    // not connected.
    auto conectar = [this](int tipo, int clave) {
        nRecordset r = abrir(QStringLiteral("SELECT * FROM RELOJES WHERE REL_CVE = %1 AND REL_TIPO = %2").arg(clave).arg(tipo),
                             QStringLiteral("Sincronizar"));
        if (!r.ok() || r.eof()) return false;
        return ConectarReloj(QStringLiteral("%1-%2").arg(tipo).arg(clave), r.text(QStringLiteral("rel_datos")), r.text(QStringLiteral("rel_desc")));
    };
    using FilaT = QHash<QString, QVariant>;
    // Copies the rows into memory, so that the inserts and clock traffic that follow do not depend
    // on an open recordset. Column names are stored in upper case, and every lookup must use upper
    // case too.
    auto leerFilas = [](nRecordset& r) {
        QList<FilaT> out;
        for (; r.ok() && !r.eof(); r.moveNext()) {
            FilaT f;
            for (int i = 0; i < r.fieldCount(); ++i) f.insert(r.fieldName(i).toUpper(), r.value(i));
            out << f;
        }
        return out;
    };
    // Inserts the source row again under another clock key, with its templates, level, password
    // and rejection limit. TEM_IP and Tem_Serie are written empty instead of being copied.
    auto copiarFila = [](const FilaT& r, int tipo, int clave) {
        tSqlMake s;
        s.Inicializa(QStringLiteral("TEMPLET"), tSqlMake::Insert);
        auto txt = [&r](const char* c) { return r.value(QString::fromLatin1(c).toUpper()).toString(); };
        s.AddKey(QStringLiteral("TEM_CLAVE"), r.value(QStringLiteral("TEM_CLAVE")).toLongLong());
        s.AddKey(QStringLiteral("TEM_TIPO"), tipo);
        s.AddKey(QStringLiteral("TEM_RELCVE"), clave);
        s.Add(QStringLiteral("TEM_TEMHP"), txt("TEM_TEMHP"));
        for (int i = 1; i <= 10; ++i)
            s.Add(QStringLiteral("TEM_TEMHD%1").arg(i), r.value(QStringLiteral("TEM_TEMHD%1").arg(i)).toString());
        s.Add(QStringLiteral("TEM_IP"), QString());
        s.Add(QStringLiteral("Tem_Serie"), QString());
        s.Add(QStringLiteral("Tem_Nivel"), txt("Tem_Nivel"));
        s.Add(QStringLiteral("Tem_Password"), txt("Tem_Password"));
        s.Add(QStringLiteral("Tem_LimiteRechazo"), r.value(QStringLiteral("TEM_LIMITERECHAZO")).toLongLong());
        // Only a negative answer counts as a failure.
        return s.Execute() >= 0;
    };
    // Asks the database afresh each time because the loops add rows as they go. An employee stored
    // for clocks 2 and 3 is copied to hub 1 from clock 2 and then found already present when the
    // row of clock 3 comes up.
    auto tiene = [](int tipo, int clave, qint64 emp) {
        const QVariant v = kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [TEMPLET] WHERE TEM_TIPO =%1 AND TEM_RELCVE =%2 AND TEM_CLAVE =%3")
                                                .arg(tipo)
                                                .arg(clave)
                                                .arg(emp));
        return v.toLongLong() > 0;
    };

    for (auto it = porTipo.cbegin(); it != porTipo.cend(); ++it) {
        const int tipo = it.key();
        const QList<int>& claves = it.value();
        // A clock that is alone in its kind has nothing to exchange.
        if (claves.size() < 2) continue;
        const int hub = claves.first();
        // The other clocks' keys are numbers of the catalogue, written in as numbers.
        QStringList otros;
        for (int i = 1; i < claves.size(); ++i) otros << QString::number(claves.at(i));
        const QString cond = QStringLiteral("TEM_RELCVE IN (") + otros.join(QLatin1Char(',')) + QLatin1Char(')');
        nRecordset filas = abrir(QStringLiteral("SELECT * FROM TEMPLET WHERE TEM_TIPO = %1 AND ").arg(tipo) + cond + excluidos
                                     + QStringLiteral(" ORDER BY TEM_TIPO,TEM_RELCVE,TEM_CLAVE "),
                                 QStringLiteral("Sincronizar"));
        if (!filas.ok()) return false;
        const QList<FilaT> otrasFilas = leerFilas(filas);
        // If the hub does not answer, gathering is skipped, but the rows it already has are still
        // spread below.
        if (conectar(tipo, hub)) {
            for (const FilaT& f : otrasFilas) {
                const qint64 emp = f.value(QStringLiteral("TEM_CLAVE")).toLongLong();
                if (tiene(tipo, hub, emp)) continue;
                if (!copiarFila(f, tipo, hub)) return false;
                // The last argument is the clock the row came from, as CopiarHuella reads the
                // templates from that clock's stored row.
                CopiarHuella(emp, tipo, hub, f.value(QStringLiteral("TEM_RELCVE")).toInt());
                QCoreApplication::processEvents();
            }
            Desconectar();
        }
        for (int i = 1; i < claves.size(); ++i) {
            const int clave = claves.at(i);
            if (!conectar(tipo, clave)) continue;
            // Read after the gathering pass, so it includes the rows just added to the hub; an
            // earlier read would leave those out of the spreading.
            nRecordset h = abrir(QStringLiteral("SELECT * FROM [TEMPLET] WHERE TEM_TIPO =%1 AND TEM_RELCVE =%2").arg(tipo).arg(hub) + excluidos,
                                 QStringLiteral("Sincronizar"));
            if (!h.ok()) return false;
            for (const FilaT& f : leerFilas(h)) {
                const qint64 emp = f.value(QStringLiteral("TEM_CLAVE")).toLongLong();
                if (tiene(tipo, clave, emp)) continue;
                if (!copiarFila(f, tipo, clave)) return false;
                CopiarHuella(emp, tipo, clave, hub);
                QCoreApplication::processEvents();
            }
            Desconectar();
        }
    }
    return true;
}

// Removes the employees flagged with BorraHuellas from every clock of a handled kind, and clears
// the flag only for those proven gone. Stored rows are deleted clock by clock as each one
// confirms, so a run that fails on one clock still keeps the progress made on the others.
void cAdminHuellas::BorraHuellasdeRelojes()
{
    nuevosDrivers();
    // Read in a block of its own, so the recordset is destroyed before the next query and the
    // deletions start.
    QList<qint64> bajas;
    {
        nRecordset e = abrir(QStringLiteral("Select NTRAB from [Catalogo Empleados] where BorraHuellas=1"), QStringLiteral("BorraHuellasdeRelojes"));
        for (; e.ok() && !e.eof(); e.moveNext()) bajas << e.toLong(QStringLiteral("NTRAB"));
    }
    if (bajas.isEmpty()) return;
    QSet<qint64> pendientes; // still on some clock, or on one that could not be checked
    struct Reloj {
        int tipo, clave;
        QString datos, desc;
    };
    QList<Reloj> relojes;
    {
        nRecordset rs = abrir(QStringLiteral("Select * from relojes order by REL_CVE, REL_TIPO"), QStringLiteral("BorraHuellasdeRelojes"));
        if (!rs.ok()) return;
        for (; !rs.eof(); rs.moveNext())
            relojes << Reloj{int(rs.toLong(QStringLiteral("rel_tipo"))), int(rs.toLong(QStringLiteral("rel_cve"))),
                             rs.text(QStringLiteral("rel_datos")), rs.text(QStringLiteral("rel_desc"))};
    }
    bool fallo = false;
    for (const Reloj& r : relojes) {
        const int tipo = r.tipo;
        const int clave = r.clave;
        // Clocks of other kinds have no driver here; they are passed over without holding back the
        // flags.
        if (tipo != 1 && tipo != 5 && tipo != 7 && tipo != 8) continue;
        Relojes::gRelojTipo = tipo;
        Relojes::gRelojClave = quint8(clave);
        Desconectar();
        if (!ConectarReloj(QStringLiteral("%1-%2").arg(tipo).arg(clave), r.datos, r.desc)) {
            // One unreachable clock is enough to keep all flags, since it may still hold any of
            // the employees. The remaining clocks are worked through all the same.
            fallo = true;
            continue;
        }
        // The answers are dropped on purpose of the listing that follows, which is taken once
        // after all deletions.
        for (qint64 emp : bajas) borrarDelReloj(tipo, emp);
        // A delete counts only when the clock no longer lists the user.
        const std::optional<QSet<qint64>> quedan = usuariosDelReloj(tipo);
        for (qint64 emp : bajas) {
            // Stricter than borradoConfirmado: a clock that cannot be listed leaves every employee
            // pending, whatever it answered.
            if (!quedan || quedan->contains(emp)) {
                pendientes.insert(emp);
                continue;
            }
            Sql::SqlDelete(QStringLiteral("templet"), condTemplet(emp, tipo, clave));
        }
        Desconectar();
    }
    if (fallo) return; // every flag stays: the next collection run tries again
    for (qint64 emp : bajas) {
        // With 12 and 15 flagged and one clock still listing 15, only the flag of 12 is cleared;
        // 15 stays flagged.
        if (pendientes.contains(emp)) continue;
        kv::cnn().execute(QStringLiteral("Update [Catalogo Empleados] Set BorraHuellas=0 WHERE NTRAB = ?"), {emp});
    }
}

} // namespace kv::devices

#include "devices/cConsolaRelojes.h"

namespace kv::devices {

// Reads the clocks in order of key, each with the kind, key and settings needed to connect to it.
// A failed query gives an empty list.
QList<cAdminHuellas::Reloj> cAdminHuellas::CargarRelojesCombo()
{
    QList<Reloj> out;
    nRecordset rs = abrir(QStringLiteral("Select * from [Relojes] order by rel_cve"), QStringLiteral("CargarRelojesCombo"));
    for (; rs.ok() && !rs.eof(); rs.moveNext())
        out << Reloj{rs.text(QStringLiteral("rel_desc")), int(rs.toLong(QStringLiteral("REL_TIPO"))), int(rs.toLong(QStringLiteral("rel_cve"))),
                     rs.text(QStringLiteral("rel_datos"))};
    return out;
}

// Builds a flat list for display: one heading entry per clock, followed by an entry for each
// employee stored for it. Two employees on "5-1" and one on "5-2" give five entries, two of them
// headings.
QList<cAdminHuellas::Renglon> cAdminHuellas::CargaRelojes()
{
    QList<Renglon> out;
    const QString sql = QStringLiteral(
        "Select tem.tem_clave, tem.tem_tipo, tem.tem_relcve, CT.ntrab, CT.nnom, rel.rel_cve, rel.rel_desc, rel.rel_datos "
        "from (templet as tem left join [catalogo empleados] as CT on CT.ntrab = tem.tem_clave) "
        "left join relojes as rel on rel.rel_cve = tem.tem_relcve and rel.rel_tipo = tem.tem_tipo "
        "order by tem.tem_relcve, tem.tem_tipo, tem.tem_clave");
    nRecordset rs = abrir(sql, QStringLiteral("CargaRelojes"));
    QString anterior;
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        if (rs.isNull(QStringLiteral("rel_cve"))) continue; // the clock left the catalogue or changed kind
        Renglon r;
        r.clave = int(rs.toLong(QStringLiteral("tem_relcve")));
        r.claveReloj = QStringLiteral("%1-%2").arg(rs.toLong(QStringLiteral("tem_tipo"))).arg(r.clave);
        r.descripcion = rs.text(QStringLiteral("rel_desc"));
        r.datos = rs.text(QStringLiteral("rel_datos"));
        // A heading is added when the clock key changes. This works only because the query sorts
        // by clock key and kind first; in another order a clock would get several headings.
        if (r.claveReloj != anterior) {
            // Copied before the employee's number and name are filled in, so the heading carries
            // only clock data, and its settings are emptied.
            Renglon h = r;
            h.esReloj = true;
            h.datos.clear();
            out << h;
            anterior = r.claveReloj;
        }
        r.empleado = rs.toLong(QStringLiteral("tem_clave"));
        // A missing ntrab means the template's employee is not in the catalogue; the entry is kept
        // with a placeholder name. In the names that are found, "/" becomes a space.
        r.nombre = rs.isNull(QStringLiteral("ntrab")) ? QStringLiteral("== == No encontrado == == ")
                                                      : rs.text(QStringLiteral("nnom")).replace(QLatin1Char('/'), QLatin1Char(' '));
        out << r;
    }
    return out;
}

// Sends the stored templates of the given rows to one destination clock, optionally backing that
// clock up afterwards. Rows should be grouped by source clock. A row that finds no stored template
// is passed over without changing the result.
bool cAdminHuellas::CopiarHuellas(const QList<Fila>& filas, const Reloj& destino, bool soloVigentes, bool respaldar)
{
    bool errores = false;
    bool conectado = false;
    QString origenAnterior;
    bool abierto = false;
    for (const Fila& f : filas) {
        if (f.empleado == 0) continue;
        if (soloVigentes && !RutinasAsistencia::EmpleadoVigente(long(f.empleado))) continue;
        const int tipo = f.claveReloj.section(QLatin1Char('-'), 0, 0).toInt();
        const int origen = f.claveReloj.section(QLatin1Char('-'), 1).toInt();
        // The key compared is that of the source, while the connection opened is to the
        // destination, so the destination is closed and opened again at each change of source.
        if (f.claveReloj != origenAnterior) {
            if (abierto) Desconectar();
            conectado = ConectarReloj(destino.claveReloj(), destino.datos, destino.descripcion);
            abierto = true;
            origenAnterior = f.claveReloj;
        }
        Relojes::gRelojTipo = tipo;
        Relojes::gRelojClave = quint8(origen);
        if (!conectado) {
            if (tipo == 8) errores = true;
            continue;
        }
        if (progreso)
            progreso(QStringLiteral("Copiando huella del empleado No.%1\n%2 -> %3. Por favor espere...")
                         .arg(f.empleado)
                         .arg(f.nombre, destino.descripcion));
        // The kind is the destination's and the key is the source's: the stored row is searched
        // under that pair.
        CopiarHuella(f.empleado, destino.tipo, destino.clave, origen);
        QCoreApplication::processEvents();
    }
    if (abierto) Desconectar();
    // Runs after the disconnection because the backup goes through a cConsolaRelojes of its own,
    // and not through this object's drivers.
    if (respaldar) RespaldarReloj(destino.tipo, destino.clave);
    return !errores;
}

// Creates the user on the connected clock without templates and with privilege 0. The name is
// taken by value because a driver may write a default into it, as ZK_WZ does with a blank one.
// Kind 1 is not handled, so nothing is sent to such clocks.
void cAdminHuellas::CopiarClaveyNombre(qint64 empleado, QString nombre, int tipo)
{
    if (progreso) progreso(QStringLiteral("Exportando empleado No.%1").arg(empleado));
    QCoreApplication::processEvents();
    switch (tipo) {
    case 5:
        if (zk->m_bConectado) zk->InsertaEmpleado(qint32(empleado), nombre, 0, true);
        break;
    case 7:
        if (suprema->m_bConectado || suprema->m_bMultimedia) suprema->InsertaEmpleado(qint32(empleado), nombre, 0, true);
        break;
    case 8:
        if (sta2->m_bConectado) sta2->InsertaEmpleado(qint32(empleado), nombre, 0, true);
        break;
    default:
        break;
    }
}

// Sends number and name of every current employee to one clock. The employees are read into memory
// before the clock is opened, so no recordset stays open during the transfer; number 0 is left
// out.
void cAdminHuellas::ExportarClaveyNombre(const Reloj& destino, bool respaldar)
{
    QList<QPair<qint64, QString>> empleados;
    {
        nRecordset rs = abrir(QStringLiteral("Select NTRAB, NNOM from [Catalogo Empleados] where NVIGENTE=") + Sql::SqlTrue(true),
                              QStringLiteral("nButton4_Click"));
        for (; rs.ok() && !rs.eof(); rs.moveNext())
            if (rs.toLong(QStringLiteral("NTRAB")) != 0)
                empleados << qMakePair(qint64(rs.toLong(QStringLiteral("NTRAB"))), rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')));
    }
    // Closes the clock used before, which must happen first: ConectarReloj overwrites m_tipo, and
    // the earlier driver could then no longer be found.
    Desconectar();
    const bool conectado = ConectarReloj(destino.claveReloj(), destino.datos, destino.descripcion);
    if (conectado)
        for (const auto& [emp, nombre] : empleados) CopiarClaveyNombre(emp, nombre, destino.tipo);
    Desconectar();
    if (respaldar) RespaldarReloj(destino.tipo, destino.clave);
}

// Finds the clock in a freshly loaded console list and backs up its templates. Rows count from 1;
// column 8 is compared with the kind and column 2 with the key. The search stops at the first
// match, and a clock not in the list is silently passed over.
void cAdminHuellas::RespaldarReloj(int tipo, int clave)
{
    cConsolaRelojes consola;
    consola.CargarRelojes();
    for (int r = 1; r <= consola.Rows(); ++r) {
        if (consola.TextMatrix(r, 8).toInt() == tipo && consola.TextMatrix(r, 2).toInt() == clave) {
            consola.RespaldaPlantillas(r);
            return;
        }
    }
}

// Restores the choices written by GuardarRecolector: "2|1" gives option 2 with backup. Both
// results are set to defaults first, so a value without "|" leaves SoloReloj and no backup, and a
// first digit above 2, as in "7|0", leaves SoloReloj.
void cAdminHuellas::LeerRecolector(int& opcion, bool& respaldar)
{
    opcion = SoloReloj;
    respaldar = false;
    const QString v = RutinasAsistencia::RegisterGet(QStringLiteral("RECOLECTOR"));
    if (!v.contains(QLatin1Char('|'))) return;
    const long o = RutinasAsistencia::lVal(v.left(1));
    if (o >= 0 && o <= 2) opcion = int(o);
    respaldar = RutinasAsistencia::lVal(v.right(1)) == 1;
}

// Stores the option, "|" and 1 or 0 for the backup. The reader takes just the first and last
// characters, so the option has to remain a single digit.
void cAdminHuellas::GuardarRecolector(int opcion, bool respaldar)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("RECOLECTOR"), QStringLiteral("%1|%2").arg(opcion).arg(respaldar ? 1 : 0));
}

} // namespace kv::devices
