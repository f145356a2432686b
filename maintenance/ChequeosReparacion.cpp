#include "maintenance/ChequeosReparacion.h"

#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "devices/kiosko/EmpresasKiosko.h"
#include "maintenance/BitacoraMantenimiento.h"
#include "maintenance/MotorBases.h"
#include "personnel/EmpleadoMovtos.h"

#include <QDateTime>

namespace kv::maintenance::Chequeos {

namespace {
const QString kModChequeos = QStringLiteral("UT_REPARAR");

sql::Donde dondeCheq(const char* rutina)
{
    return sql::Donde(kModChequeos, QString::fromLatin1(rutina));
}

bool ejecutaCheq(const QString& s, const QVariantList& p, const char* rutina)
{
    return sql::ejecutar(kv::cnn(), s, p, dondeCheq(rutina)) >= 0;
}

bool registroEnCero(const QString& clave)
{
    return RutinasAsistencia::RegisterGet(clave).trimmed().toDouble() == 0;
}

const char* const kBanderasDescanso[] = {"DESCANSOLUNES", "DESCANSOMARTES", "DESCANSOMIERCOLES", "DESCANSOJUEVES",
                                         "DESCANSOVIERNES", "DESCANSOSABADO", "DESCANSODOMINGO"};
} // namespace

bool RevisarNullsNew(BitacoraMantenimiento* bitacora)
{
    nConnection& c = kv::cnn();
    bool ok = true;
    for (const QString& tabla : tablasDe(c)) {
        if (tabla.startsWith(QLatin1String("sys"), Qt::CaseInsensitive) || tabla.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)
            || tabla.contains(QLatin1String("Locks"), Qt::CaseInsensitive))
            continue;
        const schema::Table* def = schema::catalogue().find(tabla);
        if (!def) continue; // a table of its own keeps its NULLs: nothing says what stands for them
        qint64 cambiados = 0;
        for (const QString& col : schema::catalogue().existingColumns(c, tabla)) {
            const schema::Column* cd = def->find(col);
            if (!cd) continue;
            const QString s = QStringLiteral("UPDATE [%1] SET [%2] = ? WHERE [%2] IS NULL").arg(tabla, col);
            const long n = sql::ejecutar(c, s, {DefValue(*cd)}, dondeCheq("RevisarNullsNew"));
            if (n < 0) {
                ok = false;
                break;
            }
            cambiados += n;
        }
        if (cambiados > 0 && bitacora) bitacora->AgregaInfo(QStringLiteral("Revisando NULLS [") + tabla + QLatin1Char(']'), cambiados);
        if (!ok) break;
    }
    return ok;
}

bool REPORCESADIASDESCANSO()
{
    nConnection& c = kv::cnn();
    const QVariant hay = sql::escalar(c, QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS]"), {},
                                      dondeCheq("REPORCESADIASDESCANSO"), -1);
    if (hay.toLongLong() != 0) return hay.toLongLong() > 0;
    nRecordset cc = sql::abrir(c, QStringLiteral("SELECT CCTO_ID FROM [CATALOGO CENTROS DE COSTOS] WHERE CDESCVARIABLE = ? ORDER BY CCTO_ID"),
                               {1}, dondeCheq("REPORCESADIASDESCANSO"));
    if (!cc.ok()) return false;
    QList<QPair<int, int>> centros;
    for (; !cc.eof(); cc.moveNext()) {
        const QString id = cc.text(QStringLiteral("CCTO_ID"));
        centros.append({id.left(2).trimmed().toInt(), id.mid(3, 2).trimmed().toInt()});
    }
    const QDateTime ahora = QDateTime::currentDateTime();
    const QDateTime inicio(QDate(2005, 6, 29), QTime(0, 0));
    for (const auto& [ccto, depto] : centros) {
        nRecordset e = sql::abrir(c, QStringLiteral("SELECT NTRAB, NDIASDESC FROM [CATALOGO EMPLEADOS] WHERE NCCTO = ? AND NDEP = ? ORDER BY NTRAB"),
                                  {ccto, depto}, dondeCheq("REPORCESADIASDESCANSO"));
        if (!e.ok()) return false;
        QList<QPair<qint64, QString>> filas;
        for (; !e.eof(); e.moveNext())
            if (e.text(QStringLiteral("NDIASDESC")).contains(QLatin1Char('S')))
                filas.append({e.toLong(QStringLiteral("NTRAB")), e.text(QStringLiteral("NDIASDESC"))});
        for (const auto& [ntrab, dias] : filas) {
            tSqlMake m(&c);
            m.Inicializa(QStringLiteral("MOVIMIENTOS DESCANSOS"), tSqlMake::Insert);
            m.Add(QStringLiteral("Mov_EmpCve"), ntrab);
            m.Add(QStringLiteral("Mov_FIni"), inicio, true, tSqlMake::DateTime);
            m.Add(QStringLiteral("Mov_Dia"), dias);
            m.Add(QStringLiteral("Mov_Fecha"), ahora, true, tSqlMake::DateTime);
            m.Add(QStringLiteral("Mov_Usuario"), int(Usuario().USER_ID));
            m.Add(QStringLiteral("Mov_Secuencia"), QStringLiteral(""));
            m.Add(QStringLiteral("Mov_Turnos"), QStringLiteral(""));
            m.Add(QStringLiteral("Mov_Horarios"), QStringLiteral(""));
            m.Add(QStringLiteral("Mov_Docto"), QStringLiteral(""));
            if (!ejecutaCheq(m.sql(), {}, "REPORCESADIASDESCANSO")) return false;
        }
    }
    return true;
}

bool ReparaCCTOSTurnos()
{
    return ejecutaCheq(QStringLiteral("UPDATE [CATALOGO CENTROS DE COSTOS] SET CTURNOS2 = CTURNOS, CTURNOS = '' "
                                      "WHERE CTURNOS > '' AND nivel = 2"),
                       {}, "ReparaCCTOSTurnos");
}

bool ReparaAdicionales(BitacoraMantenimiento* bitacora)
{
    nConnection& c = kv::cnn();
    const QVariant n = sql::escalar(c, QStringLiteral("SELECT COUNT(*) FROM [CATALOGO DATOS ADICIONALES]"), {},
                                    dondeCheq("ReparaAdicionales"), -1);
    if (n.toLongLong() < 0) return false;
    if (n.toLongLong() > 0) {
        if (bitacora) bitacora->AgregaInfo(QStringLiteral("Datos Adicionales [Catalogo empleados]"), 0);
        nRecordset rs = sql::abrir(c, QStringLiteral("SELECT NDATOS_ADICIONALES, NTRAB FROM [Catalogo empleados] "
                                                     "WHERE NDATOS_ADICIONALES <> '' ORDER BY NTRAB"),
                                   {}, dondeCheq("ReparaAdicionales"));
        if (!rs.ok()) return false;
        QList<QPair<qint64, QString>> nuevos;
        for (; !rs.eof(); rs.moveNext()) {
            const QString t = rs.text(QStringLiteral("NDATOS_ADICIONALES"));
            if (t.size() >= 20) continue;
            QString nuevo;
            for (int i = 0; i < 5; ++i) nuevo += RutinasAsistencia::PadCero(t.mid(i * 2, 2), 4);
            nuevos.append({rs.toLong(QStringLiteral("NTRAB")), nuevo});
        }
        for (const auto& [ntrab, texto] : nuevos)
            if (!ejecutaCheq(QStringLiteral("UPDATE [Catalogo empleados] SET NDATOS_ADICIONALES = ? WHERE NTRAB = ?"),
                             {texto, ntrab}, "ReparaAdicionales"))
                return false;
    }
    return RutinasAsistencia::RegisterPut(QStringLiteral("ReparaADIC"), QStringLiteral("1"));
}

bool ReparaKiosoEmpresas()
{
    const QString pendiente = RutinasAsistencia::RegisterGet(QStringLiteral("KI_CONTROL"));
    if (pendiente.trimmed().isEmpty()) return true;
    nConnection& c = kv::cnn();
    const QVariant n = sql::escalar(c, QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPRESAS KIOSKO]"), {},
                                    dondeCheq("ReparaKiosoEmpresas"), -1);
    if (n.toLongLong() < 0) return false;
    if (n.toLongLong() == 0) {
        const QStringList f = pendiente.split(QLatin1Char('|'));
        // The password goes in sealed, never as the text the pending value held.
        QString sellado;
        if (!kv::kiosko::sellarPasswordKiosko(kv::kiosko::passwordKiosko(f.value(5).trimmed()), sellado)) return false;
        tSqlMake m(&c);
        m.Inicializa(QStringLiteral("CATALOGO EMPRESAS KIOSKO"), tSqlMake::Insert);
        m.Add(QStringLiteral("CLAVE"), 1);
        m.Add(QStringLiteral("NOMBRE"), QStringLiteral("Empresa Kiosko Web"));
        m.Add(QStringLiteral("Nomina"), f.value(3));
        m.Add(QStringLiteral("ACTUALIZACION"), QDateTime::currentDateTime(), true, tSqlMake::DateTime);
        m.Add(QStringLiteral("Usuario"), int(Usuario().USER_ID));
        m.Add(QStringLiteral("TipoBD"), f.value(1));
        m.Add(QStringLiteral("BdServer"), f.value(2));
        m.Add(QStringLiteral("BdUsuario"), f.value(4));
        m.Add(QStringLiteral("BdPass"), sellado);
        if (m.Execute() < 0) return false;
    }
    return RutinasAsistencia::RegisterPut(QStringLiteral("KI_CONTROL"), QStringLiteral(""));
}

bool DiasDescansoDesdeBanderas()
{
    nConnection& c = kv::cnn();
    QString lista;
    for (const char* b : kBanderasDescanso) lista += QStringLiteral(", ") + QString::fromLatin1(b);
    nRecordset rs = sql::abrir(c, QStringLiteral("SELECT NTRAB") + lista + QStringLiteral(" FROM [CATALOGO EMPLEADOS] "
                                                                                          "WHERE NDIASDESC IS NULL OR TRIM(NDIASDESC) = '' ORDER BY NTRAB"),
                               {}, dondeCheq("Repara"));
    if (!rs.ok()) return false;
    QList<QPair<qint64, QString>> nuevos;
    for (; !rs.eof(); rs.moveNext()) {
        QString dias;
        for (const char* b : kBanderasDescanso) dias += rs.toBool(QString::fromLatin1(b)) ? QLatin1Char('S') : QLatin1Char('N');
        nuevos.append({rs.toLong(QStringLiteral("NTRAB")), dias});
    }
    for (const auto& [ntrab, dias] : nuevos)
        if (!ejecutaCheq(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDIASDESC = ? WHERE NTRAB = ?"), {dias, ntrab}, "Repara"))
            return false;
    return true;
}

bool BanderasDesdeDiasDescanso()
{
    // Flag k is set exactly when character k of the text is an upper-case "S", Monday first. An
    // empty text says nothing: its flags stay, and write the text afterwards.
    QString s = QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET ");
    for (int k = 0; k < 7; ++k) {
        if (k) s += QStringLiteral(", ");
        s += QString::fromLatin1(kBanderasDescanso[k])
             + QStringLiteral(" = CASE WHEN SUBSTR(NDIASDESC, %1, 1) = 'S' THEN 1 ELSE 0 END").arg(k + 1);
    }
    s += QStringLiteral(" WHERE NDIASDESC IS NOT NULL AND TRIM(NDIASDESC) <> ''");
    return ejecutaCheq(s, {}, "Repara");
}

bool AjustesPendientes()
{
    if (registroEnCero(QStringLiteral("RETARDOANTI"))) {
        // Errors of this step are passed over, as an older database may lack the columns.
        kv::cnn().execute(QStringLiteral("UPDATE [CATALOGO TURNOS] SET RetardoAnticipado2 = 1, RetardoTolerancia2 = RetardoTolerancia "
                                         "WHERE RetardoAnticipado = 1"));
        RutinasAsistencia::RegisterPut(QStringLiteral("RETARDOANTI"), QStringLiteral("1"));
    }
    const QVariant minimo = sql::escalar(kv::cnn(), QStringLiteral("SELECT VALOR FROM [Configuracion de Empresa] WHERE ID = ?"),
                                         {QStringLiteral("IC_TMINHRA")}, dondeCheq("Repara"), QStringLiteral(""));
    if (minimo.toString().trimmed().toDouble() == 0) return ConfigEmpresa().Grabar(QStringLiteral("IC_TMINHRA"), 16);
    return true;
}

bool GeneraEmpleadosMovtos(nConnection& c, qint64 ntrab, BitacoraMantenimiento* bitacora)
{
    // One employee (ntrab > 0) or all of them.
    const QString deUno = ntrab > 0 ? QStringLiteral(" WHERE MTRAB = ?") : QString();
    const QVariantList pUno = ntrab > 0 ? QVariantList{ntrab} : QVariantList{};
    const qint64 n = sql::escalar(c, QStringLiteral("SELECT COUNT(*) FROM [Catalogo Empleados Movimientos]") + deUno, pUno,
                                  dondeCheq("GeneraEmpleadosMovtos"), -1)
                         .toLongLong();
    if (bitacora) bitacora->AgregaInfo(QStringLiteral("Generando movimientos"), n);
    if (sql::ejecutar(c, QStringLiteral("DELETE FROM [Catalogo Empleados Movimientos] WHERE MTRAB < 1"), {},
                     dondeCheq("GeneraEmpleadosMovtos"))
        < 0)
        return false;
    if (n <= 0) return n == 0;
    nRecordset rs = sql::abrir(c, QStringLiteral("SELECT MTRAB, MFECHA, MTIPO, MSUELDO, MSDI FROM [Catalogo Empleados Movimientos]") + deUno
                                      + QStringLiteral(" ORDER BY MTRAB, MFECHA DESC, MTIPO"),
                               pUno, dondeCheq("GeneraEmpleadosMovtos"));
    if (!rs.ok()) return false;
    struct Resumen {
        qint64 ntrab;
        QString imss;
        QDate alta, baja;
    };
    QList<Resumen> resumenes;
    qint64 actual = -1;
    QList<personnel::Movimiento> movs;
    QDate alta, baja;
    auto cierra = [&] {
        if (actual < 0) return;
        resumenes.append({actual, personnel::Movtos::escribeImss(movs), alta, baja});
    };
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 ntrab = rs.toLong(QStringLiteral("MTRAB"));
        if (ntrab != actual) {
            cierra();
            actual = ntrab;
            movs.clear();
            alta = baja = QDate();
        }
        personnel::Movimiento m;
        const QString tipo = rs.text(QStringLiteral("MTIPO")).trimmed().toUpper();
        m.tipo = tipo.isEmpty() ? QLatin1Char(' ') : tipo.at(0);
        m.fecha = rs.toDate(QStringLiteral("MFECHA"));
        m.sueldo = rs.toDouble(QStringLiteral("MSUELDO"));
        m.sdi = rs.toDouble(QStringLiteral("MSDI"));
        movs.append(m);
        if ((m.tipo == QLatin1Char('A') || m.tipo == QLatin1Char('R')) && m.fecha.isValid() && (!alta.isValid() || m.fecha > alta))
            alta = m.fecha;
        if (m.tipo == QLatin1Char('B') && m.fecha.isValid() && (!baja.isValid() || m.fecha > baja)) baja = m.fecha;
        if (bitacora) bitacora->ActualizaInfo();
    }
    cierra();
    const QDateTime cero(QDate(1899, 12, 30), QTime(0, 0));
    for (Resumen& r : resumenes) {
        // A termination before the last hire: the employee came back.
        if (r.baja.isValid() && r.alta.isValid() && r.baja < r.alta) r.baja = QDate();
        const bool vigente = !r.baja.isValid();
        const QVariant fb = r.baja.isValid() ? QVariant(QDateTime(r.baja, QTime(0, 0))) : QVariant(cero);
        const QVariant fa = r.alta.isValid() ? QVariant(QDateTime(r.alta, QTime(0, 0))) : QVariant(cero);
        if (sql::ejecutar(c, QStringLiteral("UPDATE [Catalogo Empleados] SET NIMSS_MOVTOS = ?, NEMPFECB = ?, NEMPFECA = ?, NVIGENTE = ? "
                                            "WHERE NTRAB = ?"),
                          {r.imss, fb, fa, vigente ? 1 : 0, r.ntrab}, dondeCheq("GeneraEmpleadosMovtos"))
            < 0)
            return false;
    }
    if (bitacora) bitacora->TerminaInfo();
    return true;
}

bool GeneraEmpleadosMovtos(BitacoraMantenimiento* bitacora)
{
    return GeneraEmpleadosMovtos(kv::cnn(), 0, bitacora);
}

bool Todos(BitacoraMantenimiento* bitacora)
{
    const bool sqlite = kv::cnn().provider() == nProviderSqlite;
    if (!sqlite && !BanderasDesdeDiasDescanso()) return false;
    if (sqlite && !RevisarNullsNew(bitacora)) return false;
    if (!DiasDescansoDesdeBanderas()) return false;
    if (!REPORCESADIASDESCANSO() || !ReparaCCTOSTurnos()) return false;
    if (registroEnCero(QStringLiteral("ReparaADIC")) && !ReparaAdicionales(bitacora)) return false;
    if (!ReparaKiosoEmpresas()) return false;
    return AjustesPendientes();
}

} // namespace kv::maintenance::Chequeos
