// Incapacity certificates and permits by whole days spread over the run's days, read once for
// the run, on both engines.
#include "attendance/SchemaAttendance.h"
#include "PrenominaFixture.h"
#include "controls/nConnection.h"
#include "core/Registro.h"
#include "core/Sql.h"
#include "engine/RegistroEngine.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/prenomina/DiasIncidenciaReporte.h"
#include "payroll/prenomina/LectorIncapacidades.h"

#include <gtest/gtest.h>

#include <map>

namespace prenomina_lect_incap {

using namespace kv::payroll;

const QDate kLunes(2026, 3, 2);

class PrenominaLectorIncapacidades : public kvtest::PrenominaDbTest {
protected:
    void incapacidad(long emp, int desde, int dias, int tipo, int control)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO VACACIONES] (REG_EMPCVE, REG_FECHA, REG_FECHAAPLI, REG_TIPOMOVTO, REG_DIAS, "
                            "REG_TIPOINC, REG_CONTROL, REG_SERIE) VALUES (?, ?, ?, 1, ?, ?, ?, 'S1')"),
             {qlonglong(emp), Sql::fechaParam(kLunes.addDays(desde)), Sql::fechaParam(kLunes.addDays(desde)), dias, tipo, control});
    }
    void permiso(long emp, int desde, int dias, int tipo)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO PERMISOS] (REG_EMPCVE, REG_FECHA, REG_TIPOMOVTO, REG_Dias) VALUES (?, ?, ?, ?)"),
             {qlonglong(emp), Sql::fechaParam(kLunes.addDays(desde)), tipo, dias});
    }
    static std::vector<DiaPrenomina> semana()
    {
        std::vector<DiaPrenomina> dias(7);
        for (int i = 0; i < 7; ++i) {
            dias[size_t(i)].Fecha = kLunes.addDays(i);
            dias[size_t(i)].Estatus = QStringLiteral("A");
        }
        dias[6].EsDescanso = true;
        return dias;
    }
    static AjustesIncapacidades ajustes()
    {
        AjustesIncapacidades a;
        a.icEnfer3 = 30;
        a.icEnfer4 = 31;
        a.icInter = 33;
        a.perSinGoce = 40;
        a.perConGoce = 41;
        a.cambioConcepto = true;
        a.septimoInterna = true;
        return a;
    }
    static std::map<int, double> unidades(const ConceptosPrenomina& c)
    {
        std::map<int, double> m;
        for (const auto& f : c.filas()) m[f.Concepto] += f.Unidades;
        return m;
    }
    // "I" incapacity, "P" day permit, "." neither.
    static std::string marcas(const std::vector<DiaPrenomina>& d)
    {
        std::string s;
        for (const auto& x : d) s += x.Incapacidad ? 'I' : x.DiaPermiso ? 'P' : '.';
        return s;
    }
};

TEST_P(PrenominaLectorIncapacidades, EnfermedadGeneralPorTramosEInterna)
{
    incapacidad(11, -2, 7, 3, 1); // days 3 to 7 of the certificate fall in the run
    incapacidad(12, -2, 7, 3, 3); // a follow-up: every day from day 4
    incapacidad(13, 5, 3, 4, 0);  // internal, over the Sunday rest
    incapacidad(13, -30, 2, 3, 1); // an older one, before the run
    LectorIncapacidades l;
    ASSERT_TRUE(l.cargar(kLunes, kLunes.addDays(6)));
    const AjustesIncapacidades aj = ajustes();
    AvisosPrenomina avisos;
    const struct {
        long emp;
        int diaMarcado;
        bool conConceptos;
        std::map<int, double> esperado;
        const char* marcas;
    } casos[] = {
        {11, 0, true, {{30, 1}, {31, 4}}, "IIIII.."},
        {12, 0, true, {{31, 5}}, "IIIII.."},
        {13, 5, true, {{33, 1}}, ".....II"},
        {13, 5, false, {}, ".....II"},
    };
    for (const auto& k : casos) {
        AjustesIncapacidades a = aj;
        a.conceptos = k.conConceptos;
        ConceptosPrenomina c;
        std::vector<DiaPrenomina> d = semana();
        l.empleado(k.emp, 1, 2, 3);
        l.LeerIncapacidades(kLunes.addDays(k.diaMarcado), d, kLunes, a, c, avisos);
        EXPECT_EQ(unidades(c), k.esperado) << k.emp;
        EXPECT_EQ(marcas(d), k.marcas) << k.emp;
        if (k.emp == 11) {
            EXPECT_EQ(d[0].TramoEnfermedad, 1);
            EXPECT_EQ(d[1].TramoEnfermedad, 2);
            EXPECT_EQ(d[1].ClaseIncapacidad, 2);
        }
        if (k.emp == 13) {
            EXPECT_EQ(d[6].TipoDia, kDiaIncapacidad) << "the rest day is marked without concept";
            EXPECT_EQ(d[6].ClaseIncapacidad, 3);
        }
    }
}

TEST_P(PrenominaLectorIncapacidades, PermisosPorDiasSoloElUltimoRegistro)
{
    permiso(11, 4, 3, 2);   // with pay over the Sunday rest
    permiso(12, -3, 5, 1);  // without pay, begun before the run
    permiso(12, 3, 1, 3);   // a later sanction: no permit, paid by its own concept
    permiso(14, 0, 2, 4);   // another kind: not read
    LectorIncapacidades l;
    ASSERT_TRUE(l.cargar(kLunes, kLunes.addDays(6)));
    AvisosPrenomina avisos;
    const struct {
        long emp;
        int edicion;
        std::vector<int> marcados;
        std::map<int, double> esperado;
        const char* marcas;
    } casos[] = {
        {11, 0, {4, 5, 6}, {{41, 2}}, "....PP."},
        {11, 120, {4}, {{41, 3}}, "....PPP"},
        {12, 0, {0, 1, 3}, {{40, 2}}, "PP....."},
        {14, 0, {0}, {}, "......."},
    };
    for (const auto& k : casos) {
        AjustesIncapacidades a = ajustes();
        a.edicion = k.edicion;
        ConceptosPrenomina c;
        std::vector<DiaPrenomina> d = semana();
        l.empleado(k.emp, 1, 2, 3);
        for (int i : k.marcados) l.LeerPermisos(kLunes.addDays(i), d, kLunes, a, c, avisos);
        EXPECT_EQ(unidades(c), k.esperado) << k.emp << " edition " << k.edicion;
        EXPECT_EQ(marcas(d), k.marcas) << k.emp << " edition " << k.edicion;
    }
}

// Overlapping records: each day is paid by the permit the listings read for it (of those that
// cover the day, the one that starts last), and a sanction is never a permit.
TEST_P(PrenominaLectorIncapacidades, CadaDiaSePagaConElPermisoQueLeenLosListados)
{
    permiso(21, -2, 5, 1); // without pay, Saturday to Wednesday...
    permiso(21, 0, 1, 3);  // ...and a sanction on the run's first day
    permiso(22, 0, 2, 2);  // with pay, Monday and Tuesday...
    permiso(22, 1, 2, 1);  // ...and without pay from Tuesday: Tuesday is without pay
    permiso(23, -1, 4, 2); // with pay, Sunday to Wednesday, a sanction on Tuesday
    permiso(23, 1, 1, 3);
    LectorIncapacidades l;
    ASSERT_TRUE(l.cargar(kLunes, kLunes.addDays(6)));
    DiasIncidenciaReporte listado;
    ASSERT_TRUE(listado.cargar(kLunes.addDays(6)));
    AvisosPrenomina avisos;
    const struct {
        long emp;
        std::vector<int> marcados; // the day rows flagged as permit (the capture marks them)
        std::map<int, double> esperado;
        const char* marcas;
    } casos[] = {
        {21, {0, 1, 2}, {{40, 3}}, "PPP...."},
        {22, {0, 1, 2}, {{41, 1}, {40, 2}}, "PPP...."},
        {23, {0, 1, 2}, {{41, 3}}, "PPP...."},
    };
    for (const auto& k : casos) {
        ConceptosPrenomina c;
        std::vector<DiaPrenomina> d = semana();
        l.empleado(k.emp, 1, 2, 3);
        for (int i : k.marcados) l.LeerPermisos(kLunes.addDays(i), d, kLunes, ajustes(), c, avisos);
        EXPECT_EQ(unidades(c), k.esperado) << k.emp;
        EXPECT_EQ(marcas(d), k.marcas) << k.emp;
        for (int i : k.marcados) {
            const auto leido = listado.LeerPermisos(k.emp, kLunes.addDays(i));
            EXPECT_EQ(d[size_t(i)].TipoPermiso, int(leido)) << k.emp << " day " << i << ": pay and listings disagree";
            EXPECT_EQ(d[size_t(i)].UnidadesPermiso, 1.0) << k.emp << " day " << i;
        }
    }
}

KV_DB_TEST_SUITE(PrenominaLectorIncapacidades);

} // namespace prenomina_lect_incap
