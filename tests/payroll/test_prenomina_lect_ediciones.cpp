// Vacation rosters, captured movement documents, audit-log punches and piecework as the
// pre-payroll run reads them, on both engines.
#include "attendance/SchemaAttendance.h"
#include "PrenominaFixture.h"
#include "controls/nConnection.h"
#include "core/Registro.h"
#include "core/Sql.h"
#include "engine/RegistroEngine.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/prenomina/LectorMovimientosPrenomina.h"
#include "payroll/prenomina/LectorRolesVacaciones.h"
#include "production/SchemaProduction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace prenomina_lect_ed {

using namespace kv::payroll;

// Checks what the pre-payroll readers make of stored rows: two plain tests cover the table of
// vacation days and the punch format, and the database tests insert rows, run a reader and inspect
// the resulting concepts or days. Roster periods and piecework are read by functions called for
// one employee at a time, whereas LectorMovimientosPrenomina is loaded once and then queried per
// employee. Rows that must be left out sit beside those that count, so a filter that lets one
// through changes a count, a sum or a text.
const QDate kLunes(2026, 3, 2);

TEST(PrenominaRolesDias, DiasPorClaseClaveYComplemento)
{
    // The same key gives different days by class and complement: class 1 key 3 is 15.4 days, and
    // the complement adds 7 to make 22.4. Key 90 is 7 days in class 1 but 17 in class 2, and both
    // figures return in the roster test below.
    const struct {
        int clase, clave;
        bool complemento;
        double dias;
    } casos[] = {
        {1, 0, true, 0},     {1, 90, true, 7},     {1, 1, false, 14},   {1, 3, true, 22.4}, {1, 3, false, 15.4},
        {1, 10, false, 19.6}, {1, 11, true, 28},   {2, 0, false, 0},    {2, 2, true, 12},   {2, 9, false, 16},
        {2, 90, false, 17},  {2, 11, true, 17},
    };
    for (const auto& k : casos)
        EXPECT_NEAR(diasPeriodoRol(k.clase, k.clave, k.complemento), k.dias, 1e-9) << k.clase << "/" << k.clave << "/" << k.complemento;
}

TEST(PrenominaChecadas, HoraDeLaChecada)
{
    // The last digit of a stored punch is not part of the time: 8301 and 8309 both drop to 830,
    // read as 08:30. Short values are padded on the left, so 501 becomes 50 and then 00:50.
    const struct {
        long hora;
        const char* texto;
    } casos[] = {{8301, "08:30"}, {8309, "08:30"}, {11, "00:01"}, {23591, "23:59"}, {501, "00:50"}, {0, "00:00"}};
    for (const auto& k : casos) EXPECT_EQ(horaChecada(k.hora), QString::fromLatin1(k.texto)) << k.hora;
}

class PrenominaLectorEdiciones : public kvtest::PrenominaDbTest {
protected:
    // Year 2026 and payroll type 1 are fixed to match the settings the test passes. A tipo of 2
    // means paid as well as enjoyed, a complemento of 1 means with complement and 2 without, and
    // pago matters for the special periods of rol 90.
    void periodo(long emp, int periodos, int clave, int rol, int tipo, int complemento, int estatus = 0, int pago = 0)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO DE ROLES VACACIONALES2] (RolEmpCve, RolYear, RolPeriodos, PeriodoClave, PeriodoRol, "
                            "PeriodoTipo, PeriodoComplemento, RolEstatus, RolTipoNomina, RolPeriodoPago) "
                            "VALUES (?, 2026, ?, ?, ?, ?, ?, ?, 1, ?)"),
             {qlonglong(emp), periodos, clave, rol, tipo, complemento, estatus, pago});
    }
    // Returns the first matching row, or nullptr. Leaving serie out passes a null QString, which
    // matches whatever series the row has.
    static const ConceptoPrenomina* busca(const ConceptosPrenomina& c, int concepto, const QString& serie = QString())
    {
        for (const auto& f : c.filas())
            if (f.Concepto == concepto && (serie.isNull() || f.Serie == serie)) return &f;
        return nullptr;
    }
};

TEST_P(PrenominaLectorEdiciones, RolesVacacionales)
{
    // Key 3 takes its end from ROLFECHAFIN3, or from ROLFECHAFIN3COM with the complement, so the
    // two ends differ by a week to show which one was used.
    const QDate inicio(2026, 4, 6), fin3(2026, 4, 20), fin3com(2026, 4, 27);
    exec(QStringLiteral("INSERT INTO [ROLES DE VACACIONES] (ROLYEAR, ROLTIPO, ROLCLASELABORAL, ROLNUMERO, ROLPERIODOPAGO, "
                        "ROLFECHAINICIO, ROLFECHAFIN3, ROLFECHAFIN3COM) VALUES (2026, 1, 1, 5, 4, ?, ?, ?)"),
         {Sql::fechaParam(inicio), Sql::fechaParam(fin3), Sql::fechaParam(fin3com)});
    periodo(7, 1, 3, 5, 1, 1);       // enjoyed, complement: 22.4 days, the complement's end date
    periodo(7, 2, 3, 5, 2, 2);       // paid too: 15.4 days
    periodo(7, 3, 0, 90, 1, 2, 0, 4); // special period paid in this roster period: key 90, 7 days
    periodo(7, 4, 0, 90, 1, 2, 0, 3); // special period of another roster period: skipped
    periodo(7, 5, 4, 5, 1, 2, 3);    // cancelled: skipped
    periodo(7, 6, 4, 6, 1, 2);       // another roster: not read
    periodo(8, 1, 2, 5, 1, 2);       // another employee

    AjustesRolesVacaciones aj;
    aj.anio = 2026;
    aj.tipoNomina = 1;
    // Matched against RolPeriodoPago of the special periods: the one stored with 4 is read and the
    // one with 3 is not.
    aj.periodoRol = 4;
    aj.cDisfrutadas = 61;
    aj.cPagadas = 62;
    AjustesConceptos ac;
    ac.agregarComentarios = true; // keeps the dates apart
    ConceptosPrenomina c(ac);
    c.empleado(1007);
    // After the employee come the class, cost centre 2, department 3 and post 9; the last three
    // are expected back in the rows below.
    ASSERT_TRUE(LeerRolesdeVacaciones(7, 1, 2, 3, 9, aj, c));

    const QString t1 = QStringLiteral("3,CC,5,06042026-27042026"), t2 = QStringLiteral("3,SC,5"), t3 = QStringLiteral("90,SC,90");
    // The paid period gives two rows of 210 under one series, 15.4 once as units and once as
    // amount, plus 15.4 units of concept 62. Rows are looked up in any order.
    const struct {
        int concepto;
        QString serie;
        double unidades, importe;
    } esperado[] = {{210, t1, 22.4, 0}, {210, t2, 15.4, 0}, {210, t2, 0, 15.4}, {210, t3, 7, 0}, {62, {}, 15.4, 0}};
    for (const auto& k : esperado) {
        bool hallado = false;
        for (const auto& f : c.filas())
            if (f.Concepto == k.concepto && f.Serie == k.serie && std::abs(f.Unidades - k.unidades) < 1e-9 && std::abs(f.Importe - k.importe) < 1e-9) hallado = true;
        EXPECT_TRUE(hallado) << k.concepto << " " << k.serie.toStdString() << " " << k.unidades;
    }
    // Summed over the rows of 61, so the check holds whether or not they are merged. The paid
    // period counts as enjoyed too: 22.4 + 15.4 + 7 = 44.8.
    double disfrutadas = 0;
    int filas210 = 0;
    for (const auto& f : c.filas()) {
        if (f.Concepto == 61) disfrutadas += f.Unidades;
        if (f.Concepto == 210) ++filas210;
        EXPECT_EQ(f.Fecha, inicio);
        EXPECT_EQ(f.Puesto, 9);
    }
    EXPECT_NEAR(disfrutadas, 22.4 + 15.4 + 7, 1e-9);
    // One row for the complement period, two for the paid one and one for the special one; a
    // cancelled period or one of another roster would raise the count.
    EXPECT_EQ(filas210, 4);
    EXPECT_EQ(busca(c, 61)->Ccto, 2); // below 100: keeps cost centre and department
    EXPECT_EQ(busca(c, 61)->Depto, 3);

    // Without a roster for the class only the special periods are read, without dates.
    ConceptosPrenomina sin(ac);
    // The only roster stored is for class 1, so class 2 finds none, and that still counts as a
    // successful read.
    ASSERT_TRUE(LeerRolesdeVacaciones(7, 2, 2, 3, 9, aj, sin));
    ASSERT_NE(busca(sin, 210), nullptr);
    EXPECT_EQ(busca(sin, 210)->Serie, QStringLiteral("90,SC,90"));
    EXPECT_DOUBLE_EQ(busca(sin, 210)->Unidades, 17);
    EXPECT_FALSE(busca(sin, 210)->Fecha.isValid());
    EXPECT_EQ(sin.filas().size(), 2u);
}

TEST_P(PrenominaLectorEdiciones, DocumentosYChecadasDelPeriodo)
{
    // AIMPO is fixed at 99 so that an amount copied from the document would show up in the zero
    // check below.
    const auto mov = [&](long emp, int conc, int cons, double unidades, int dia) {
        exec(QStringLiteral("INSERT INTO [MOVIMIENTOS PRENOMINA] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONC, ACONS, AIMPO, AUNSA, AINICIO) "
                            "VALUES (2026, 1, 10, ?, ?, ?, 99, ?, ?)"),
             {qlonglong(emp), conc, cons, unidades, Sql::fechaParam(kLunes.addDays(dia))});
    };
    mov(5, 1, 1, 2, 0);
    mov(5, 2, 2, 1, 3);
    mov(6, 1, 1, 4, 1);
    // Dated on the run's Monday, so only its period number 11 keeps these 8 units out.
    exec(QStringLiteral("INSERT INTO [MOVIMIENTOS PRENOMINA] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONC, ACONS, AUNSA, AINICIO) "
                        "VALUES (2026, 1, 11, 5, 1, 9, 8, ?)"),
         {Sql::fechaParam(kLunes)}); // another period
    // The time is stored twice, as seconds within Aud_Fecha and as the coded Aud_Hora; the two
    // need not agree.
    const auto chk = [&](long emp, int dia, int segundos, long hora, int tipo = 1) {
        exec(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Hora, Aud_FechaProc) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {qlonglong(emp), Sql::fechaParam(QDateTime(kLunes.addDays(dia), QTime(0, 0).addSecs(segundos))), tipo, qlonglong(hora),
              Sql::fechaParam(kLunes.addDays(dia))});
    };
    chk(5, 0, 30600, 8301);
    chk(5, 0, 63000, 17301);
    // 31000 seconds is 08:36:40 but the code says 08:35, and the expected text is 08:35, so the
    // text comes from Aud_Hora.
    chk(5, 2, 31000, 8351);
    chk(5, 3, 31000, 9001, 2); // not a punch
    chk(6, 1, 30000, 8201);
    chk(5, 9, 30000, 8001);    // processed after the run

    LectorMovimientosPrenomina l;
    ASSERT_TRUE(l.cargar(2026, 1, 10, kLunes, kLunes.addDays(6)));
    // Maps the document's concept key to the payroll concept: 1 becomes 110 and the rest 40.
    const auto nomina = [](int clave) { return clave == 1 ? 110 : 40; };
    const auto nombre = [](int concepto) { return QStringLiteral("C%1").arg(concepto); };
    // Employees asked out of order: the cursors search again from the top.
    for (long emp : {6L, 5L}) {
        ConceptosPrenomina c;
        l.AgregaPrenomina(emp, 4, 8, nomina, nombre, c);
        // The days are left without dates, so each punch finds its place by its distance from the
        // Monday passed in.
        std::vector<DiaPrenomina> dias(7);
        l.AgregaChecadasAuditoria(emp, dias, kLunes);
        if (emp == 5) {
            ASSERT_EQ(c.filas().size(), 2u);
            EXPECT_EQ(c.filas()[0].Concepto, 110);
            // Concept 110 carries this fixed text and not the "C110" that the nombre callback
            // would give.
            EXPECT_EQ(c.filas()[0].Descripcion, QStringLiteral("Falta (P y B)"));
            EXPECT_DOUBLE_EQ(c.filas()[0].Unidades, 2);
            EXPECT_DOUBLE_EQ(c.filas()[0].Importe, 0); // the document's amount is not paid
            EXPECT_EQ(c.filas()[1].Concepto, 40);
            EXPECT_EQ(c.filas()[1].Descripcion, QStringLiteral("C40"));
            EXPECT_EQ(c.filas()[1].Ccto, 4);
            EXPECT_EQ(dias[0].ChecadasTexto, QStringLiteral("08:30 17:30"));
            EXPECT_EQ(dias[2].ChecadasTexto, QStringLiteral("08:35"));
            EXPECT_TRUE(dias[3].ChecadasTexto.isEmpty());
        } else {
            ASSERT_EQ(c.filas().size(), 1u);
            EXPECT_DOUBLE_EQ(c.filas()[0].Unidades, 4);
            EXPECT_EQ(dias[1].ChecadasTexto, QStringLiteral("08:20"));
        }
    }
}

TEST_P(PrenominaLectorEdiciones, Destajos)
{
    // Only Monday and Sunday are filled, the two ends of the week, so a total that misses either
    // end fails: 100 + 50.5 = 150.5.
    const auto fila = [&](long emp, int grupo, int ipno, double lunes, double domingo) {
        exec(QStringLiteral("INSERT INTO [HISTORICO DE DESTAJOS] (IPYEAR, IPTIPO, IPNO, ATRAB, GRUPO, CC, DP, LUNES_IMPO, DOMINGO_IMPO) "
                            "VALUES (2026, 1, ?, ?, ?, 3, 4, ?, ?)"),
             {ipno, qlonglong(emp), grupo, lunes, domingo});
    };
    fila(5, 1, 10, 100, 50.5);
    fila(5, 2, 10, 1000, 0); // a second group: ignored
    fila(6, 1, 10, 0, 0);    // nothing earned
    fila(7, 1, 11, 80, 0);   // another week
    const struct {
        long emp;
        bool hay;
    } casos[] = {{5, true}, {6, false}, {7, false}};
    for (const auto& k : casos) {
        ConceptosPrenomina c;
        // True is expected for employees 6 and 7 as well: having nothing to pay is not a read
        // failure, it just adds no row.
        ASSERT_TRUE(CargarDestajos(k.emp, 2026, 1, 10, 33, c));
        ASSERT_EQ(c.filas().size(), k.hay ? 1u : 0u) << k.emp;
        if (!k.hay) continue;
        EXPECT_EQ(c.filas()[0].Concepto, 33);
        EXPECT_DOUBLE_EQ(c.filas()[0].Unidades, 0);
        EXPECT_DOUBLE_EQ(c.filas()[0].Importe, 150.5);
        EXPECT_EQ(c.filas()[0].Ccto, 3);
        EXPECT_EQ(c.filas()[0].Depto, 4);
    }
}

// GoogleTest runs TEST_P bodies only for an instantiated suite; the two plain TESTs above do not
// depend on this line.
KV_DB_TEST_SUITE(PrenominaLectorEdiciones);

} // namespace prenomina_lect_ed
