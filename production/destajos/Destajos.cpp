#include "production/destajos/Destajos.h"

#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tCacheCCostos.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/tCacheEmpDescansos.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <cmath>

namespace kv::production::destajos {

namespace {
const QString kModCfg = QStringLiteral("VAR_DESTAJOS CFG");
const char* const kDiasCol[kDias] = {"VIERNES", "SABADO", "DOMINGO", "LUNES", "MARTES", "MIERCOLES", "JUEVES"};

double destajoNumero(const QString& t)
{
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? v : 0;
}
} // namespace

QString nombreGrupo(int grupo)
{
    return grupo == 1 ? QStringLiteral("Sacrificio") : grupo == 2 ? QStringLiteral("Corte") : QString();
}

QList<Rango> leerRangos(const QString& texto, int maximo)
{
    QList<Rango> r;
    if (texto.trimmed().isEmpty()) return r;
    for (const QString& linea : texto.split(QLatin1Char('|'))) {
        if (r.size() >= maximo) break;
        const QStringList p = linea.split(QLatin1Char(','));
        r.append({destajoNumero(p.value(0)), destajoNumero(p.value(1)), destajoNumero(p.value(2))});
    }
    return r;
}

QString textoRangos(const QList<std::array<QString, 3>>& lineas)
{
    QStringList r;
    for (const auto& l : lineas) {
        if (destajoNumero(l[0]) > 0 || destajoNumero(l[1]) > 0 || destajoNumero(l[2]) > 0)
            r << l[0].trimmed() + QLatin1Char(',') + l[1].trimmed() + QLatin1Char(',') + l[2].trimmed();
    }
    return r.join(QLatin1Char('|'));
}

double importe(const QList<Rango>& rangos, double q)
{
    for (int k = 0; k < rangos.size() && k < kMaxRangos; ++k) {
        const Rango& r = rangos[k];
        if (!(r.valor > 0)) break;
        if (r.de <= q && q <= r.a) {
            const double a = q * r.valor;
            if (a > 0) return a;
        }
    }
    return 0;
}

// ---- Configuration rows ----

bool leerConfig(QList<Config>& filas, const QString& orden)
{
    filas.clear();
    nRecordset rs = sql::abrir(QStringLiteral("SELECT ID, GRUPO, CCTO, DEP, PUESTO, DISP1, DISP2, RANGOS FROM [DESTAJOS CONFIGURACION] "
                                              "ORDER BY ")
                                   + orden,
                               {}, sql::Donde(kModCfg, QStringLiteral("Refill")));
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        Config c;
        c.id = int(rs.toLong(QStringLiteral("ID")));
        c.grupo = int(rs.toLong(QStringLiteral("GRUPO")));
        c.ccto = int(rs.toLong(QStringLiteral("CCTO")));
        c.dep = int(rs.toLong(QStringLiteral("DEP")));
        c.puesto = int(rs.toLong(QStringLiteral("PUESTO")));
        c.disp1 = rs.toDouble(QStringLiteral("DISP1"));
        c.disp2 = rs.toDouble(QStringLiteral("DISP2"));
        c.rangos = rs.text(QStringLiteral("RANGOS"));
        filas.append(c);
    }
    return true;
}

bool grabarConfig(Config& c)
{
    const sql::Donde donde(QStringLiteral("VA_DESTAJOSCFGALTA"), QStringLiteral("Grabar"));
    int id = c.id;
    // The highest ID is read and the row inserted in one transaction, so that two workstations
    // adding at once cannot both take the same number.
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        tSqlMake m(&kv::cnn());
        if (id <= 0) {
            id = sql::escalar(QStringLiteral("SELECT MAX(ID) FROM [DESTAJOS CONFIGURACION]"), {}, donde, 0).toInt() + 1;
            m.Inicializa(QStringLiteral("[DESTAJOS CONFIGURACION]"), tSqlMake::Insert);
            m.AddKey(QStringLiteral("ID"), id, true, tSqlMake::Integer);
        } else {
            m.Inicializa(QStringLiteral("[DESTAJOS CONFIGURACION]"), tSqlMake::Update);
            m.AddKey(QStringLiteral("ID"), id, true, tSqlMake::Integer);
        }
        m.Add(QStringLiteral("GRUPO"), c.grupo, true, tSqlMake::Integer);
        m.Add(QStringLiteral("CCTO"), c.ccto, true, tSqlMake::Integer);
        m.Add(QStringLiteral("DEP"), c.dep, true, tSqlMake::Integer);
        m.Add(QStringLiteral("PUESTO"), c.puesto, true, tSqlMake::Integer);
        m.Add(QStringLiteral("DISP1"), c.disp1, true, tSqlMake::Double);
        m.Add(QStringLiteral("DISP2"), c.disp2, true, tSqlMake::Double);
        m.Add(QStringLiteral("NOMI"), 0, true, tSqlMake::Integer);
        m.Add(QStringLiteral("CL"), 0, true, tSqlMake::Integer);
        m.Add(QStringLiteral("PORC"), 0.0, true, tSqlMake::Double);
        m.Add(QStringLiteral("RANGOS"), c.rangos, true, tSqlMake::String);
        m.Add(QStringLiteral("USUARIO"), int(Usuario().USER_ID), true, tSqlMake::Integer);
        m.Add(QStringLiteral("MODFECHA"), QDateTime::currentDateTime(), true, tSqlMake::DateTime);
        return m.Execute(true, false) > 0;
    });
    if (ok) c.id = id;
    return ok;
}

bool borrarConfig(int id)
{
    return sql::ejecutar(QStringLiteral("DELETE FROM [DESTAJOS CONFIGURACION] WHERE ID = ?"), {id},
                         sql::Donde(kModCfg, QStringLiteral("nGrid5_Delete")))
        >= 0;
}

int conceptoDestajo()
{
    return int(std::lround(destajoNumero(RutinasAsistencia::RegisterGet(QStringLiteral("CONDESTAJO")))));
}

QString clasesSindicalizados()
{
    return RutinasAsistencia::RegisterGet(QStringLiteral("DESTAJOCL"));
}

bool grabarAjustes(const QString& concepto, const QString& clases)
{
    return RutinasAsistencia::RegisterPut(QStringLiteral("CONDESTAJO"), concepto)
        && RutinasAsistencia::RegisterPut(QStringLiteral("DESTAJOCL"), clases);
}

// ---- The user's period ----

QString claveEleccion(int usuario)
{
    return QStringLiteral("DESTAJO") + QString::number(usuario);
}

Eleccion eleccion(int usuario)
{
    QString v = RutinasAsistencia::RegisterGet(claveEleccion(usuario)).trimmed();
    if (v.isEmpty()) v = QStringLiteral("1|0");
    const QStringList p = v.split(QLatin1Char('|'));
    Eleccion e;
    e.tipo = int(std::lround(destajoNumero(p.value(0))));
    e.periodo = int(std::lround(destajoNumero(p.value(1))));
    return e;
}

bool aceptarPeriodo(int usuario, int tipo, int periodo, const QString& descripcion)
{
    if (periodo == 0) return false;
    const sql::Donde donde(QStringLiteral("APL_INDICACIONES"), QStringLiteral("nButton1_Click"));
    const int anio = ConfigEmpresa().IP_ANIO;
    const QString nom = descripcion.left(40);
    return kv::inTransaction(kv::cnn(), [&] {
        for (int g = 1; g <= kGrupos; ++g) {
            // The headers' key is the table's key: a period accepted again only renames them.
            const long n = sql::ejecutar(QStringLiteral("UPDATE [Historico de Destajos Encabezados] SET IPNOM = ? "
                                                        "WHERE IPYEAR = ? AND IPTIPO = ? AND IPNO = ? AND GRUPO = ?"),
                                         {nom, anio, tipo, periodo, g}, donde);
            if (n < 0) return false;
            if (n > 0) continue;
            tSqlMake m(&kv::cnn());
            m.Inicializa(QStringLiteral("[Historico de Destajos Encabezados]"), tSqlMake::Insert);
            m.AddKey(QStringLiteral("IPYEAR"), anio, true, tSqlMake::Integer);
            m.AddKey(QStringLiteral("IPTIPO"), tipo, true, tSqlMake::Integer);
            m.AddKey(QStringLiteral("IPNO"), periodo, true, tSqlMake::Integer);
            m.AddKey(QStringLiteral("GRUPO"), g, true, tSqlMake::Integer);
            m.Add(QStringLiteral("IPNOM"), nom, true, tSqlMake::String);
            for (const char* d : {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"})
                m.Add(QString::fromLatin1(d), 0.0, true, tSqlMake::Double);
            m.Add(QStringLiteral("USUARIO"), usuario, true, tSqlMake::Integer);
            m.Add(QStringLiteral("MODFECHA"), QDateTime::currentDateTime(), true, tSqlMake::DateTime);
            m.Add(QStringLiteral("ESTATUS"), 0, true, tSqlMake::Integer);
            if (m.Execute(true, false) <= 0) return false;
        }
        return RutinasAsistencia::RegisterPut(claveEleccion(usuario), QStringLiteral("%1|%2").arg(tipo).arg(periodo));
    });
}

// ---- The week ----

double Linea::total() const
{
    double t = 0;
    for (double v : importes) t += v;
    return t;
}

QStringList titulosDias(const QDate& viernes)
{
    static const char* const dias[kDias] = {"Vie.", "Sab.", "Dom.", "Lun.", "Mar.", "Mie.", "Jue."};
    QStringList r;
    for (int d = 0; d < kDias; ++d)
        r << QString::fromLatin1(dias[d]) + QStringLiteral("%1").arg(viernes.addDays(d).day(), 2, 10, QLatin1Char('0'));
    return r;
}

bool cargar(int usuario, CargaSemana& c)
{
    c = CargaSemana();
    const Eleccion e = eleccion(usuario);
    Semana& s = c.semana;
    s.tipo = e.tipo;
    s.periodo = e.periodo;
    s.anio = ConfigEmpresa().IP_ANIO;
    tCatPeriodos periodos;
    int anio = 0;
    // No period chosen yet is no fault to report: the window opens empty and says so.
    c.periodoExiste = e.periodo != 0 && periodos.Buscar(e.tipo, e.periodo, anio, true);
    if (c.periodoExiste) {
        s.nombre = periodos.IPNOM();
        s.inicio = periodos.IPFECI();
        s.fin = periodos.IPFECF();
    }
    const sql::Donde donde(kModCfg, QStringLiteral("Refill"));
    // The figures of both groups.
    {
        nRecordset rs = sql::abrir(QStringLiteral("SELECT * FROM [Historico de Destajos Encabezados] WHERE IPYEAR = ? AND IPTIPO = ? "
                                                  "AND IPNO = ? ORDER BY GRUPO"),
                                   {s.anio, s.tipo, s.periodo}, donde);
        if (!rs.ok()) return false;
        for (; !rs.eof(); rs.moveNext()) {
            const int g = int(rs.toLong(QStringLiteral("GRUPO")));
            if (g < 1 || g > kGrupos) continue;
            c.hayEncabezado[size_t(g - 1)] = true;
            for (int d = 0; d < kDias; ++d) c.figuras[size_t(g - 1)][size_t(d)] = rs.toDouble(QString::fromLatin1(kDiasCol[d]));
        }
    }
    if (!c.periodoExiste) return true;
    // Category names of both additional-data catalogues, by key.
    QHash<int, QString> categorias;
    {
        nRecordset rs = sql::abrir(QStringLiteral("SELECT CVEID, DESCRIPCION FROM [CATALOGO DATOS ADICIONALES] WHERE CVETIPO < 3 "
                                                  "ORDER BY CVETIPO, CVEID"),
                                   {}, donde);
        for (; rs.ok() && !rs.eof(); rs.moveNext()) categorias.insert(int(rs.toLong(QStringLiteral("CVEID"))), rs.text(QStringLiteral("DESCRIPCION")));
    }
    tCacheCCostos cc;
    cc.Leer();
    int n1 = RutinasAsistencia::GetCCDP_NIVELES(1), n2 = RutinasAsistencia::GetCCDP_NIVELES(2);
    if (n1 <= 0) n1 = 2;
    if (n2 <= 0) n2 = 2;
    // Unionised labour classes, and the user's own employees only.
    FiltroEmpleados filtro(QStringLiteral("E"));
    QString clases = clasesSindicalizados().trimmed();
    if (!clases.isEmpty()) filtro.seleccion(QStringLiteral("NCL"), clases);
    const QString cond = filtro.condicion();
    const QVariantList valores = filtro.valores();

    QList<Config> cfg;
    if (!leerConfig(cfg, QStringLiteral("GRUPO, CCTO, DEP"))) return false;
    tCacheEmpDescansos descansos;
    descansos.Leer(s.fin, 0, true);
    const QDate vie = s.viernes(), jue = s.jueves();
    for (const Config& k : cfg) {
        Bloque b;
        b.config = k;
        b.categoria = categorias.value(int(k.disp1));
        cc.Buscar(k.ccto, k.dep);
        b.ccdp = RutinasAsistencia::PadCero(k.ccto, n1) + QLatin1Char(' ') + RutinasAsistencia::PadCero(k.dep, n2) + QLatin1Char(' ') +
                 cc.m_sNomCompleto;
        QVariantList p{k.ccto, k.dep};
        p += valores;
        nRecordset rs = sql::abrir(QStringLiteral("SELECT E.NTRAB, E.NNOM, E.NVIGENTE, E.NEMPFECA, E.NEMPFECB, E.NDATOS_ADICIONALES, "
                                                  "E.NDIASDESC, E.NPUESTO_NO, E.MOVTOS FROM [CATALOGO EMPLEADOS] AS E "
                                                  "WHERE E.NCCTO = ? AND E.NDEP = ? AND E.NNOMI BETWEEN 1 AND 1999")
                                       + (cond.isEmpty() ? QString() : QStringLiteral(" AND ") + cond) + QStringLiteral(" ORDER BY E.NTRAB"),
                                   p, donde);
        if (!rs.ok()) return false;
        for (; !rs.eof(); rs.moveNext()) {
            const bool vigente = rs.toBool(QStringLiteral("NVIGENTE"));
            const QDate alta = rs.toDate(QStringLiteral("NEMPFECA")), baja = rs.toDate(QStringLiteral("NEMPFECB"));
            if (vigente ? (alta.isValid() && alta > jue) : (!baja.isValid() || baja < vie)) continue;
            const QString datos = rs.text(QStringLiteral("NDATOS_ADICIONALES")).leftJustified(20, QLatin1Char(' '));
            if (destajoNumero(datos.mid(0, 4)) != k.disp1 || destajoNumero(datos.mid(4, 4)) != k.disp2) continue;
            Linea l;
            l.empleado = rs.toLong(QStringLiteral("NTRAB"));
            l.nombre = rs.text(QStringLiteral("NNOM"));
            l.categoria = b.categoria;
            l.grupo = k.grupo;
            l.ccto = k.ccto;
            l.dep = k.dep;
            l.rangos = k.rangos;
            std::vector<bool> descanso(kDias, false), activo(kDias, true);
            int cuenta = 0, turnoProg = 0;
            bool flotante = false, variable = false;
            descansos.Buscar(l.empleado, vie, jue, rs.text(QStringLiteral("NDIASDESC")), k.ccto, k.dep, descanso, nullptr, cuenta,
                             flotante, int(rs.toLong(QStringLiteral("NPUESTO_NO"))), variable,
                             turnoProg);
            QString movtos = rs.text(QStringLiteral("MOVTOS"));
            RutinasAsistencia::GetDiasMovimientos_IMSS(vie, jue, movtos, activo);
            std::array<std::array<bool, 4>, kDias> marca{}; // attended, incidence, permit, vacation
            nRecordset dr = sql::abrir(QStringLiteral("SELECT REG_FCH, REG_ENTRADA1 + REG_SALIDA1 + REG_ENTRADA2 + REG_SALIDA2 AS CHK, "
                                                      "REG_ESINC, REG_ESPER, REG_ESVAC FROM [REGISTRO MOVIMIENTOS] "
                                                      "WHERE REG_EMPCVE = ? AND REG_FCH BETWEEN ? AND ?"),
                                       {qlonglong(l.empleado), Sql::fechaParam(vie), Sql::fechaParam(jue)},
                                       sql::Donde(kModCfg, QStringLiteral("getAsistencia")));
            for (; dr.ok() && !dr.eof(); dr.moveNext()) {
                const qint64 d = vie.daysTo(dr.toDate(QStringLiteral("REG_FCH")));
                if (d < 0 || d >= kDias) continue;
                auto& m = marca[size_t(d)];
                m[0] = m[0] || dr.toDouble(QStringLiteral("CHK")) > 0;
                m[1] = m[1] || dr.toLong(QStringLiteral("REG_ESINC")) > 0;
                m[2] = m[2] || dr.toLong(QStringLiteral("REG_ESPER")) > 0;
                m[3] = m[3] || dr.toLong(QStringLiteral("REG_ESVAC")) > 0;
            }
            static const char* const letras[4] = {"A", "I", "P", "V"};
            for (int d = 0; d < kDias; ++d) {
                int n = 0;
                for (int x = 0; x < 4; ++x)
                    if (marca[size_t(d)][size_t(x)]) l.asistencia[size_t(d)] = QString::fromLatin1(letras[x]), ++n;
                if (n == 0 && !descanso[size_t(d)] && activo[size_t(d)]) l.asistencia[size_t(d)] = QStringLiteral("F");
                l.variosMovimientos[size_t(d)] = n >= 2;
            }
            // The saved amounts of this employee in this group.
            nRecordset hr = sql::abrir(QStringLiteral("SELECT * FROM [HISTORICO DE DESTAJOS] WHERE IPYEAR = ? AND IPTIPO = ? "
                                                      "AND IPNO = ? AND ATRAB = ? AND GRUPO = ?"),
                                       {s.anio, s.tipo, s.periodo, qlonglong(l.empleado), k.grupo},
                                       sql::Donde(QStringLiteral("ESP_DESTAJOSCAPTURA"), QStringLiteral("obtenerDestajos")));
            if (hr.ok() && !hr.eof())
                for (int d = 0; d < kDias; ++d)
                    l.importes[size_t(d)] = hr.toDouble(QString::fromLatin1(kDiasCol[d]) + QStringLiteral("_IMPO"));
            b.lineas.append(l);
        }
        if (!b.lineas.isEmpty()) c.bloques.append(b);
    }
    return true;
}

void calcular(QList<Linea*>& lineas, const Figuras& figuras, int diaDomingo)
{
    for (Linea* l : lineas) {
        const QList<Rango> rangos = leerRangos(l->rangos);
        const int g = l->grupo;
        for (int d = 0; d < kDias; ++d) {
            double a = 0;
            if (g >= 1 && g <= kGrupos && l->asistencia[size_t(d)] == QLatin1String("A")) {
                const auto& q = figuras[size_t(g - 1)];
                if (d != diaDomingo) a = importe(rangos, q[size_t(d)]);
                // Sunday earns the Saturday figure when Saturday was a rest day.
                else if (d > 0 && l->asistencia[size_t(d - 1)].trimmed().isEmpty()) a = importe(rangos, q[size_t(d - 1)]);
            }
            l->importes[size_t(d)] = a;
        }
    }
}

bool guardarSemana(const Semana& s, const Figuras& figuras, const QList<Linea*>& lineas)
{
    const sql::Donde donde(kModCfg, QStringLiteral("nButton2_Click"));
    return kv::inTransaction(kv::cnn(), [&] {
        if (sql::ejecutar(QStringLiteral("DELETE FROM [HISTORICO DE DESTAJOS] WHERE IPYEAR = ? AND IPTIPO = ? AND IPNO = ?"),
                          {s.anio, s.tipo, s.periodo}, donde)
            < 0)
            return false;
        for (int g = 1; g <= kGrupos; ++g) {
            QString set = QStringLiteral("IPNOM = ?, ESTATUS = 0");
            QVariantList p{s.nombre.left(40)};
            for (int d = 0; d < kDias; ++d) {
                set += QStringLiteral(", ") + QString::fromLatin1(kDiasCol[d]) + QStringLiteral(" = ?");
                p << figuras[size_t(g - 1)][size_t(d)];
            }
            p << s.anio << s.tipo << s.periodo << g;
            // A header that does not exist is not created here: its figures are not saved.
            if (sql::ejecutar(QStringLiteral("UPDATE [Historico de Destajos Encabezados] SET ") + set +
                                  QStringLiteral(" WHERE IPYEAR = ? AND IPTIPO = ? AND IPNO = ? AND GRUPO = ?"),
                              p, donde)
                < 0)
                return false;
        }
        QSet<QPair<long, int>> hechos;
        for (const Linea* l : lineas) {
            if (l->empleado <= 0) continue;
            // An employee listed twice in one group is saved once.
            if (hechos.contains({l->empleado, l->grupo})) continue;
            hechos.insert({l->empleado, l->grupo});
            tSqlMake m(&kv::cnn());
            m.Inicializa(QStringLiteral("[HISTORICO DE DESTAJOS]"), tSqlMake::Insert);
            m.AddKey(QStringLiteral("IPYEAR"), s.anio, true, tSqlMake::Integer);
            m.AddKey(QStringLiteral("IPTIPO"), s.tipo, true, tSqlMake::Integer);
            m.AddKey(QStringLiteral("IPNO"), s.periodo, true, tSqlMake::Integer);
            m.AddKey(QStringLiteral("ATRAB"), qlonglong(l->empleado), true, tSqlMake::Long);
            m.AddKey(QStringLiteral("GRUPO"), l->grupo, true, tSqlMake::Integer);
            m.Add(QStringLiteral("CC"), l->ccto, true, tSqlMake::Long);
            m.Add(QStringLiteral("DP"), l->dep, true, tSqlMake::Long);
            for (int d = 0; d < kDias; ++d)
                m.Add(QString::fromLatin1(kDiasCol[d]) + QStringLiteral("_ASIST"), l->asistencia[size_t(d)] == QLatin1String("A") ? 1 : 0,
                      true, tSqlMake::Integer);
            for (int d = 0; d < kDias; ++d)
                m.Add(QString::fromLatin1(kDiasCol[d]) + QStringLiteral("_IMPO"), l->importes[size_t(d)], true, tSqlMake::Double);
            if (m.Execute(true, false) <= 0) return false;
        }
        return true;
    });
}

} // namespace kv::production::destajos
