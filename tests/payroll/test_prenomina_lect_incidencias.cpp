// The period's incidences read once and walked employee by employee: the finder in any employee
// order, and an employee's incidences turned into concepts and day marks on both engines.
#include "PrenominaFixture.h"
#include "controls/nConnection.h"
#include "attendance/SchemaAttendance.h"
#include "core/Registro.h"
#include "core/Sql.h"
#include "core/tCacheIncidencias.h"
#include "engine/RegistroEngine.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/prenomina/LectorIncidencias.h"

#include <gtest/gtest.h>

#include <cmath>

namespace prenomina_lect_inc {

using namespace kv::payroll;

const QDate kLunes(2026, 3, 2);

TEST(PrenominaLectorIncidencias, BuscaEmpleadoEnCualquierOrden)
{
    const std::vector<long> lista {5, 5, 7, 9, 9, 9};
    const auto de = [&](int r) { return lista[size_t(r)]; };
    const struct {
        long e;
        int primero, cuenta;
    } numerico[] = {{3, -1, 0}, {5, 0, 2}, {6, -1, 0}, {7, 2, 1}, {9, 3, 3}, {10, -1, 0}},
      alfabetico[] = {{9, 3, 3}, {5, 0, 2}, {7, 2, 1}, {5, 0, 2}, {9, 3, 3}, {3, -1, 0}},
      // The same employee asked again (one lookup per row of another list), the last one too.
      repetido[] = {{5, 0, 2}, {5, 0, 2}, {9, 3, 3}, {9, 3, 3}, {7, 2, 1}, {7, 2, 1}};
    for (const auto* tabla : {numerico, alfabetico, repetido}) {
        CursorEmpleado c;
        for (int i = 0; i < 6; ++i) {
            INCIDENCIAS_FIND_EMPLEADO(c, int(lista.size()), de, tabla[i].e);
            EXPECT_EQ(c.Primero, tabla[i].primero) << "employee " << tabla[i].e;
            EXPECT_EQ(c.Cuenta, tabla[i].cuenta) << "employee " << tabla[i].e;
        }
    }
    CursorEmpleado vacio;
    INCIDENCIAS_FIND_EMPLEADO(vacio, 0, de, 5);
    EXPECT_EQ(vacio.Primero, -1);
    EXPECT_EQ(vacio.Cuenta, 0);
}

class PrenominaLectorIncidenciasDb : public kvtest::PrenominaDbTest {
protected:
    void tipo(int clave, int tipomov, long nomina, int consep, int nveces, int formacalc)
    {
        exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, NOMINA, TIPOMOV, CONSEP, NVECES, UNIDADESHORA, "
                            "NOMBRECORTO, FORMACALC, VALOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '0')"),
             {clave, QStringLiteral("TIPO %1").arg(clave), qlonglong(nomina), tipomov, consep, nveces, false,
              QStringLiteral("T%1").arg(clave), formacalc});
    }
    // ini/fin as HH:MM ("" empty), stored in the punch encoding.
    void incidencia(long emp, int dia, int reg, int clave, const char* ini, const char* fin, double valor = 0)
    {
        const auto cod = [](const char* t) {
            return *t ? RutinasAsistencia::codificaChecada(QTime::fromString(QString::fromLatin1(t), QStringLiteral("HH:mm"))) : 0;
        };
        exec(QStringLiteral("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve, Inc_Fecha, Inc_Reg, Inc_ConCve, Inc_HInicio, Inc_HFin, "
                            "INC_VALOR, INC_COMENTARIO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {qlonglong(emp), Sql::fechaParam(kLunes.addDays(dia)), reg, clave, cod(ini), cod(fin), valor,
              QStringLiteral("c%1").arg(reg)});
    }
    static std::vector<DiaPrenomina> semana()
    {
        std::vector<DiaPrenomina> dias(7);
        for (int i = 0; i < 7; ++i) {
            dias[size_t(i)].Fecha = kLunes.addDays(i);
            dias[size_t(i)].Estatus = QStringLiteral("A");
            dias[size_t(i)].HorasTurno = 8;
            dias[size_t(i)].Turno = 1;
        }
        dias[6].EsDescanso = true;
        return dias;
    }
    static QString texto(const ConceptosPrenomina& c)
    {
        QStringList l;
        for (const auto& f : c.filas())
            l << QStringLiteral("%1:%2:%3").arg(f.Concepto).arg(f.Unidades, 0, 'g', 4).arg(f.Importe);
        return l.join(QLatin1Char(' '));
    }
    // A night shift 22:00-06:00 for the permits that end with the shift.
    static bool nocturno(int, const QDate&, int& e1, int& s1)
    {
        e1 = 22 * 3600;
        s1 = 6 * 3600;
        return true;
    }
};

TEST_P(PrenominaLectorIncidenciasDb, ConceptosYMarcasDelEmpleado)
{
    tipo(10, 1, 50, 0, 0, 0);     // partial permit with pay
    tipo(11, 2, 51, 52, 0, 0);    // partial permit without pay, seventh-day part
    tipo(280, 6, 60, 0, 61, 2);   // additional concept by amount, counted; a key above a byte
    tipo(12, 7, 0, 0, 0, 0);      // missing entry excused, no concept
    incidencia(11, 0, 1, 10, "22:00", "02:00");   // crosses midnight: 240 minutes
    incidencia(11, 1, 1, 280, "", "", 150);
    incidencia(11, 1, 2, 11, "10:00", "12:00");   // amount starts again at 0
    incidencia(11, 2, 1, 10, "01:00", "");        // ends with the night shift
    incidencia(11, 3, 1, 10, "", "");             // no times
    incidencia(11, 4, 1, 12, "", "");
    incidencia(11, 5, 1, 99, "", "");             // not in the catalogue
    incidencia(11, 6, 1, 10, "09:00", "13:00");   // rest day
    incidencia(12, 0, 1, 280, "", "", 20);
    incidencia(12, 1, 1, 280, "", "", 30);

    LectorIncidencias l;
    ASSERT_TRUE(l.CargarIncidencias(kLunes, kLunes.addDays(6)));
    ASSERT_EQ(l.incidencias().size(), 10u);
    tCacheIncidencias cache;
    AjustesIncidencias aj;
    AvisosPrenomina avisos;

    // The later employee first: the earlier one is still found.
    ConceptosPrenomina c12;
    c12.empleado(1002);
    std::vector<DiaPrenomina> d12 = semana();
    l.AgregaIncidecias(12, 6, 3, d12, kLunes, cache, aj, c12, avisos, nocturno);
    EXPECT_EQ(texto(c12).toStdString(), "60:0:20 61:2:50 60:0:30");
    EXPECT_EQ(d12[0].IncidenciaNumero, 280) << "keys above 255 are kept whole";

    ConceptosPrenomina c;
    c.empleado(1001);
    std::vector<DiaPrenomina> d = semana();
    d[3].Estatus = QStringLiteral("A");
    avisos.empleadoActual(11, QStringLiteral("X"));
    l.AgregaIncidecias(11, 6, 3, d, kLunes, cache, aj, c, avisos, nocturno);
    // 4 h / 8 = 0.5 merged with 01:00-06:00 = 0.625; 2 h / 8 = 0.25 and its seventh 0.25*7/6-0.25;
    // the amount of the concept by amount does not carry over to the next permit.
    EXPECT_EQ(texto(c).toStdString(), "50:1.125:0 60:0:150 61:1:150 52:0.04167:0 51:0.25:0");
    EXPECT_DOUBLE_EQ(d[0].UnidadesPermiso, 0.5);
    EXPECT_TRUE(d[0].PermisoParcialConGoce);
    EXPECT_DOUBLE_EQ(d[1].UnidadesPermiso, 0.25);
    EXPECT_NEAR(d[1].SeptimoPermiso, 0.25 * 7 / 6 - 0.25, 1e-9);
    EXPECT_TRUE(d[1].PermisoParcialSinGoce);
    EXPECT_EQ(d[1].IncidenciaComentario, QStringLiteral("c2"));
    EXPECT_DOUBLE_EQ(d[2].UnidadesPermiso, 0) << "a permit ending with the shift leaves the day's units";
    EXPECT_TRUE(d[4].OmisionEntrada);
    EXPECT_EQ(d[4].TipoDia, kDiaIncidencia);
    // The rest day keeps its units but sends no concept.
    EXPECT_DOUBLE_EQ(d[6].UnidadesPermiso, 0.5);
    QStringList av;
    for (const auto& a : avisos.avisos()) av << QString::number(a.Tipo);
    EXPECT_EQ(av.join(QLatin1Char(',')).toStdString(), "10,11");
    EXPECT_TRUE(avisos.avisos().back().Texto.contains(QStringLiteral("Permiso en día de descanso")));
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().front(),
              QStringLiteral("No se encontró en el catálogo la incidencia número 99, capturada el 07/03/2026 al empleado 11"));

    // Sending permits of rest days on.
    aj.permisosEnDescanso = true;
    LectorIncidencias l2;
    l2.CargarIncidencias(kLunes.addDays(6), kLunes.addDays(6));
    ConceptosPrenomina c2;
    std::vector<DiaPrenomina> d2 = semana();
    l2.AgregaIncidecias(11, 6, 3, d2, kLunes, cache, aj, c2, avisos, nocturno);
    EXPECT_EQ(texto(c2).toStdString(), "50:0.5:0");
}

TEST_P(PrenominaLectorIncidenciasDb, DiasFueraDelEmpleoYSinIncidencias)
{
    tipo(10, 1, 50, 0, 0, 0);
    incidencia(11, 0, 1, 10, "10:00", "12:00");
    LectorIncidencias l;
    ASSERT_TRUE(l.CargarIncidencias(kLunes, kLunes.addDays(6)));
    tCacheIncidencias cache;
    AvisosPrenomina avisos;
    ConceptosPrenomina c;
    std::vector<DiaPrenomina> d = semana();
    d[0].Estatus = QStringLiteral("B");
    l.AgregaIncidecias(11, 6, 0, d, kLunes, cache, {}, c, avisos, nocturno);
    EXPECT_TRUE(c.filas().empty());
    EXPECT_DOUBLE_EQ(d[0].UnidadesPermiso, 0);
    std::vector<DiaPrenomina> sin = semana();
    l.AgregaIncidecias(13, 6, 0, sin, kLunes, cache, {}, c, avisos, nocturno);
    EXPECT_TRUE(c.filas().empty());
    EXPECT_TRUE(avisos.avisos().empty());
}

KV_DB_TEST_SUITE(PrenominaLectorIncidenciasDb);

} // namespace prenomina_lect_inc
