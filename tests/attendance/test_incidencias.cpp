// Incidences: the row editor checks, the period listing, the save and delete with the day's
// permit time, the special-permit mark and the hour bank, and the mass capture.
#include "HorasFixture.h"
#include "common/Foto.h"
#include "common/Teclea.h"
#include "attendance/Incidencias.h"
#include "attendance/PRO_CAPAUS.h"
#include "attendance/PRO_CAPAUSMASIVA.h"
#include "controls/nCheck.h"
#include "controls/nText.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nGrid.h"
#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaHoras.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

using namespace kvtest;
namespace I = Incidencias;
using std::nullopt;

// ---- Row editor checks ----

TEST(IncidenciasValida, DateEditor)
{
    const QDate ini(2024, 5, 6), fin(2024, 5, 12);
    const QString msg = "Solo puede capturar movimientos del 06/05/2024 al 12/05/2024, por favor verifique.";
    struct Caso {
        QDate valor, fila;
        bool acepta;
        QString mensaje;
    } casos[] = {
        {ini, QDate(), true, ""},
        {fin, QDate(), true, ""},
        {fin.addDays(1), QDate(), false, msg},
        {ini.addDays(-1), QDate(), false, msg},
        {ini.addDays(2), ini.addDays(2), true, ""},
        {ini.addDays(3), ini.addDays(2), false, ""}, // a row keeps its date, silently
        {QDate(), ini.addDays(2), true, ""},        // empty: accepted (the window saves)
    };
    for (const Caso& c : casos) {
        const auto r = I::validaFecha(c.valor, c.fila, ini, fin);
        EXPECT_EQ(r.acepta, c.acepta) << c.valor.toString().toStdString();
        EXPECT_EQ(r.mensaje, c.mensaje);
    }
}

TEST(IncidenciasValida, ConceptEditor)
{
    const auto tipo = [](int tipomov, const char* valor = "", bool consume = false) {
        tCacheIncidencias::Entrada e;
        e.Clave = 1;
        e.TIPOMOV = qint16(tipomov);
        e.VALOR = QString::fromLatin1(valor);
        e.CONSUMESALDO = consume;
        return e;
    };
    const QDate d(2024, 5, 8), vi(2024, 5, 1), vf(2024, 5, 31);
    struct Caso {
        const char* nombre;
        std::optional<tCacheIncidencias::Entrada> tipo;
        double importe;
        QDate fecha, vi, vf;
        bool acepta, tiempos, importeOn;
        double valor;
        bool tocado;
        QString mensaje;
    } casos[] = {
        {"not in the cache", nullopt, 5, d, QDate(), QDate(), true, true, false, 5, false, ""},
        {"whole-day kind", tipo(4), 0, d, QDate(), QDate(), true, false, false, 0, true, ""},
        {"timed kind", tipo(2), 0, d, QDate(), QDate(), true, true, false, 0, true, ""},
        {"TIPOMOV 3 keeps the times", tipo(3), 0, d, QDate(), QDate(), true, true, false, 0, true, ""},
        {"amount kind fills VALOR", tipo(6, "150.5"), 0, d, QDate(), QDate(), true, false, true, 150.5, true, ""},
        {"amount kind keeps a typed amount", tipo(6, "150"), 7, d, QDate(), QDate(), true, false, true, 7, false, ""},
        {"amount equal to VALOR does not touch", tipo(6, "0"), 0, d, QDate(), QDate(), true, false, true, 0, false, ""},
        {"hour bank within its window", tipo(2, "", true), 0, d, vi, vf, true, true, false, 0, true, ""},
        {"hour bank without window", tipo(2, "", true), 0, d, QDate(), QDate(), true, true, false, 0, true, ""},
        {"hour bank before its start", tipo(2, "", true), 0, vi.addDays(-1), vi, vf, false, true, false, 0, true,
         "El uso de saldo de horas será a partir del día 01/05/2024"},
        {"hour bank after its end", tipo(2, "", true), 0, vf.addDays(1), vi, vf, false, true, false, 0, true,
         "La vigencia del uso del saldo de horas expira el día 31/05/2024"},
        {"zero dates are no window", tipo(2, "", true), 0, d, Sql::zeroDate(), Sql::zeroDate(), true, true, false, 0, true, ""},
    };
    for (const Caso& c : casos) {
        const auto r = I::validaConcepto(c.tipo ? &*c.tipo : nullptr, c.importe, c.fecha, c.vi, c.vf);
        EXPECT_EQ(r.acepta, c.acepta) << c.nombre;
        EXPECT_EQ(r.tiempos, c.tiempos) << c.nombre;
        EXPECT_EQ(r.importe, c.importeOn) << c.nombre;
        EXPECT_DOUBLE_EQ(r.valor, c.valor) << c.nombre;
        EXPECT_EQ(r.tocado, c.tocado) << c.nombre;
        EXPECT_EQ(r.mensaje, c.mensaje) << c.nombre;
    }
}

TEST(IncidenciasValida, StartAndEndEditors)
{
    const QString igualIni = "La hora inicio del permiso es la misma hora de fin del permiso.";
    const QString igualFin = "La hora de fin del permiso es la misma hora de inicio del permiso.";
    const QString saldo = "El empleado no cuenta con saldo suficiente para este tipo de permiso.";
    const QString minimo = "El mínimo de tiempo para este tipo de permiso es de 30 minutos.";
    struct Ini {
        std::optional<int> valor, fin;
        bool acepta, vacia;
        double horas;
        QString mensaje;
    } inis[] = {
        {nullopt, 1000, false, false, 0, ""},
        {900, 900, false, false, 0, igualIni},
        {0, 0, true, false, 0, ""},   // midnight and an end of 0: not "the same time above 0"
        {800, 1730, true, true, 0, ""}, // 9.5 hours: the end is emptied
        {800, 1600, true, false, 8, ""},
        {2300, 100, true, false, 2, ""},
        {800, nullopt, true, false, 0, ""},
    };
    for (const Ini& c : inis) {
        const auto r = I::validaInicio(c.valor, c.fin);
        EXPECT_EQ(r.acepta, c.acepta) << c.valor.value_or(-1);
        EXPECT_EQ(r.vaciaFin, c.vacia) << c.valor.value_or(-1);
        EXPECT_DOUBLE_EQ(r.horas, c.horas);
        EXPECT_EQ(r.mensaje, c.mensaje);
    }
    struct Fin {
        std::optional<int> inicio, valor;
        bool consume;
        double saldo;
        bool acepta;
        double horas;
        QString mensaje;
    } fins[] = {
        {800, nullopt, true, 0, true, 0, ""},
        {900, 900, false, 0, false, 0, igualFin},
        {800, 1730, false, 0, true, 9.5, ""}, // no 8-hour rule here
        {2300, 100, false, 0, true, 2, ""},
        {800, 930, true, 1.5, true, 1.5, ""},
        {800, 931, true, 1.5, false, 0, saldo},
        {800, 829, true, 5, false, 0, minimo},
        {800, 830, true, 5, true, 0.5, ""},
        {800, 805, false, 0, true, 5 / 60.0, ""}, // a kind without hour bank takes any span
    };
    for (const Fin& c : fins) {
        const auto r = I::validaFin(c.inicio, c.valor, c.consume, c.saldo);
        EXPECT_EQ(r.acepta, c.acepta) << c.valor.value_or(-1);
        EXPECT_DOUBLE_EQ(r.horas, c.horas) << c.valor.value_or(-1);
        EXPECT_EQ(r.mensaje, c.mensaje);
    }
    EXPECT_EQ(I::regresaHora(9302), "0930");
    EXPECT_EQ(I::regresaHora(2), "0000");
    EXPECT_EQ(I::regresaHora(0), "");
}

// ---- Database ----

class IncidenciasTest : public HorasTest {
protected:
    const QDate d0{2024, 5, 6};
    tCacheIncidencias cache;
    void SetUp() override
    {
        HorasTest::SetUp();
        if (IsSkipped()) return;
        usuariosConDerechos(cnn());
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        empleado(1, "NCCTO=3;NDEP=4;SaldoHoras=4");
        empleado(2);
        exec("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE,NOMBRE,TIPOMOV,VALOR,CONSUMESALDO) VALUES (40,'DIA',4,'',0),"
             "(41,'OTRO DIA',5,'',0),(20,'HORAS',2,'',0),(21,'BOLSA',2,'',1),(60,'BONO',6,'150',0)");
        ASSERT_TRUE(cache.Leer());
    }
    void TearDown() override
    {
        NewModule::shared().gCnn = nullptr;
        Usuario().USUARIO_CLOSE();
        HorasTest::TearDown();
    }
    // The window as the clerk finds it: the first week open, the employee 1 typed in its key box.
    void abreVentana(PRO_CAPAUS& w)
    {
    exec("INSERT INTO [CATALOGO PERIODOS] (IPTIPO,IPNO,IPNOM,IPMES,IPFECI,IPFECF) VALUES (1,1,'Semana 1',5," + Sql::sqlDate(d0) + ","
         + Sql::sqlDate(d0.addDays(6)) + ")");
        Usuario().SET_IPNO(1, 1);
        NewModule::shared().gCnn = &cnn();
        w.resize(1200, 800);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_TRUE(teclea(w.ntxtEmpCve, "1"));
    }
    I::Incidencia inc(long emp, int n, int reg, int concepto, int ini = 0, int fin = 0)
    {
        I::Incidencia i;
        i.empleado = emp;
        i.fecha = d0.addDays(n);
        i.reg = reg;
        i.concepto = concepto;
        i.inicio = ini;
        i.fin = fin;
        return i;
    }
    long dia(const QString& col, int n, long emp = 1)
    {
        return contar("SELECT COALESCE(MAX(" + col + "),-1) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=" + QString::number(emp)
                      + " AND REG_FCH=" + Sql::sqlDate(d0.addDays(n)));
    }
    double saldo(long emp = 1) { return cnn().scalar("SELECT SaldoHoras FROM [CATALOGO EMPLEADOS] WHERE NTRAB=" + QString::number(emp)).toDouble(); }
    double horasMov(int n, int reg)
    {
        return cnn().scalar("SELECT COALESCE(MAX(HorasAplicadas),-1) FROM [Movimientos de Horas Consumidas] WHERE EMPLEADO=1 AND FECHA="
                            + Sql::sqlDate(d0.addDays(n)) + " AND CONSECUTIVO=" + QString::number(I::kConsecutivoBase + reg))
            .toDouble();
    }
};

TEST_P(IncidenciasTest, NewIncidenceRowAuditLogAndDayRow)
{
    ASSERT_TRUE(I::GuardaIncidencia(inc(1, 0, 1, 20, 7302, 9002), {}, 1.5, cache, true));
    EXPECT_EQ(contar("SELECT INC_HINICIO*100000+INC_HFIN FROM [REGISTRO INCIDENCIAS] WHERE INC_REG=1"), 7302L * 100000 + 9002);
    EXPECT_EQ(contar("SELECT INC_USUARIO*1000+INC_TIEMPO*10+INC_TIPO FROM [REGISTRO INCIDENCIAS]"), 1000);
    // Audit: start less one (hhmm * 10 + 1) as type 31, end as type 32.
    EXPECT_EQ(contar("SELECT Aud_Hora FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_TipoMov=31"), 7301);
    EXPECT_EQ(contar("SELECT Aud_Hora FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_TipoMov=32"), 9002);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE TIPO=15 AND INFO4=1"), 1);
    // The day row is created with the employee's cost centre and the permit minutes.
    EXPECT_EQ(dia("Reg_MinPer", 0), 90);
    EXPECT_EQ(dia("REG_CCTO", 0), 3);
    EXPECT_EQ(dia("Reg_esPEsp", 0), 0);
    // A timed kind charges no hour bank.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Movimientos de Horas Consumidas]"), 0);

    // A re-save writes only the changed cells (and the user, moment and amount), and audits only them.
    exec("UPDATE [REGISTRO INCIDENCIAS] SET INC_COMENTARIO='antes'");
    I::Incidencia i = inc(1, 0, 1, 20, 7302, 10002);
    i.comentario = "nuevo";
    I::Cambios c;
    c.inicio = c.concepto = c.comentario = c.docto = false;
    ASSERT_TRUE(I::GuardaIncidencia(i, c, 2.5, cache));
    EXPECT_EQ(contar("SELECT INC_HFIN FROM [REGISTRO INCIDENCIAS]"), 10002);
    EXPECT_EQ(cnn().scalar("SELECT INC_COMENTARIO FROM [REGISTRO INCIDENCIAS]").toString(), "antes");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_TipoMov=31"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_TipoMov=32"), 2);
    EXPECT_EQ(dia("Reg_MinPer", 0), 150);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Auditoria Procesos]"), 1);
}

// A re-save used to charge the hours again, and a second incidence of the day overwrote the
// first's movement.
TEST_P(IncidenciasTest, HourBankChargedByTheDifferenceOneMovementPerIncidence)
{
    struct Paso {
        const char* nombre;
        std::function<bool()> hacer;
        double saldo, mov1, mov2;
    } pasos[] = {
        {"first save 1.5 h", [&] { return I::GuardaIncidencia(inc(1, 0, 1, 21, 8002, 9302), {}, 1.5, cache); }, 2.5, 1.5, -1},
        {"the same save again", [&] { return I::GuardaIncidencia(inc(1, 0, 1, 21, 8002, 9302), {}, 1.5, cache); }, 2.5, 1.5, -1},
        {"lengthened to 2 h", [&] { return I::GuardaIncidencia(inc(1, 0, 1, 21, 8002, 10002), {}, 2, cache); }, 2, 2, -1},
        {"a second one of the day", [&] { return I::GuardaIncidencia(inc(1, 0, 2, 21, 12002, 13002), {}, 1, cache); }, 1, 2, 1},
        {"the first deleted", [&] { return I::BorraIncidencia(1, d0, 1, cache); }, 3, -1, 1},
        {"the second turned to a kind without bank", [&] { return I::GuardaIncidencia(inc(1, 0, 2, 20, 12002, 13002), {}, 1, cache); }, 4, -1, -1},
    };
    for (const Paso& p : pasos) {
        ASSERT_TRUE(p.hacer()) << p.nombre;
        EXPECT_DOUBLE_EQ(saldo(), p.saldo) << p.nombre;
        EXPECT_DOUBLE_EQ(horasMov(0, 1), p.mov1) << p.nombre;
        EXPECT_DOUBLE_EQ(horasMov(0, 2), p.mov2) << p.nombre;
    }
    // A permit that used the whole balance still gives it back (the balance shown was 0).
    ASSERT_TRUE(I::GuardaIncidencia(inc(1, 1, 1, 21, 8002, 12002), {}, 4, cache));
    EXPECT_DOUBLE_EQ(saldo(), 0);
    ASSERT_TRUE(I::BorraIncidencia(1, d0.addDays(1), 1, cache));
    EXPECT_DOUBLE_EQ(saldo(), 4);
    // The movement carries its balance and the kind.
    ASSERT_TRUE(I::GuardaIncidencia(inc(1, 2, 1, 21, 8002, 9302), {}, 1.5, cache));
    EXPECT_EQ(contar("SELECT Saldo*10 + PermisoEspecial*1000 + TipoMovimiento*100000 FROM [Movimientos de Horas Consumidas]"),
              25 + 21000 + 200000);
}

// Deleting one of two whole-day incidences used to clear the mark the other still needs.
TEST_P(IncidenciasTest, DeleteKeepsTheSpecialPermitMarkOfTheOtherAndAudits)
{
    ASSERT_TRUE(I::GuardaIncidencia(inc(1, 0, 1, 40), {}, 0, cache));
    ASSERT_TRUE(I::GuardaIncidencia(inc(1, 0, 2, 41), {}, 0, cache));
    ASSERT_TRUE(I::GuardaIncidencia(inc(1, 0, 3, 20, 8002, 9002), {}, 0, cache));
    EXPECT_EQ(dia("Reg_esPEsp", 0), 1);
    ASSERT_TRUE(I::BorraIncidencia(1, d0, 1, cache));
    EXPECT_EQ(dia("Reg_esPEsp", 0), 1);
    EXPECT_EQ(dia("Reg_MinPer", 0), 60);
    ASSERT_TRUE(I::BorraIncidencia(1, d0, 3, cache));
    EXPECT_EQ(dia("Reg_MinPer", 0), 0);
    // Turning the last whole-day incidence into a timed one releases the mark.
    ASSERT_TRUE(I::GuardaIncidencia(inc(1, 0, 2, 20, 8002, 8302), {}, 0, cache));
    EXPECT_EQ(dia("Reg_esPEsp", 0), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_TipoMov=91"), 2);
    // A missing incidence is not deleted twice.
    EXPECT_FALSE(I::BorraIncidencia(1, d0, 1, cache));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_TipoMov=91"), 2);
    EXPECT_EQ(I::siguienteReg(1, d0), 3);
    EXPECT_EQ(I::siguienteReg(1, d0.addDays(1)), 1);
}

TEST_P(IncidenciasTest, AFailedStepLeavesNothingWritten)
{
    rechazaMovimientos(1);
    boxes().queue(2); // leave the error
    EXPECT_FALSE(I::GuardaIncidencia(inc(1, 0, 1, 21, 8002, 9302), {}, 1.5, cache, true));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO INCIDENCIAS]"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Auditoria Procesos]"), 0);
    EXPECT_DOUBLE_EQ(saldo(), 4);
}

TEST_P(IncidenciasTest, ListingOfThePeriod)
{
    const QDate fin = d0.addDays(6);
    EXPECT_EQ(I::Refill(1, d0, fin).size(), 7); // no incidences: the days only
    ASSERT_TRUE(I::GuardaIncidencia(inc(1, 2, 1, 20, 8002, 9452), {}, 0, cache));
    QList<I::Fila> l = I::Refill(1, d0, fin);
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[2].concepto, 20);
    EXPECT_EQ(l[2].nombre, "HORAS");
    EXPECT_EQ(l[2].inicio, "0800");
    EXPECT_DOUBLE_EQ(l[2].horas, 1.75);
    EXPECT_EQ(l[2].usuario, 1);
    EXPECT_FALSE(l[7].fecha.isValid());
    // A second on the same day shifts the later days; the last day's incidence keeps the blank row.
    ASSERT_TRUE(I::GuardaIncidencia(inc(1, 2, 2, 40), {}, 0, cache));
    ASSERT_TRUE(I::GuardaIncidencia(inc(1, 6, 1, 60), {}, 0, cache));
    exec("UPDATE [REGISTRO INCIDENCIAS] SET INC_TIEMPO=2.333, INC_USUARIO=0 WHERE INC_REG=2");
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve,Inc_Fecha,Inc_Reg,Inc_ConCve,Inc_HInicio,Inc_HFin) VALUES (1,"
         + Sql::sqlDate(d0.addDays(4)) + ",1,20,2,1002)");
    l = I::Refill(1, d0, fin);
    ASSERT_EQ(l.size(), 9);
    EXPECT_EQ(l[3].fecha, d0.addDays(2));
    EXPECT_EQ(l[3].reg, 2);
    EXPECT_DOUBLE_EQ(l[3].horas, 2.33);
    EXPECT_EQ(l[3].usuario, 0);
    EXPECT_EQ(l[4].fecha, d0.addDays(3));
    EXPECT_EQ(l[5].inicio, "0000"); // midnight start shows, and counts no minutes
    EXPECT_DOUBLE_EQ(l[5].horas, 0);
    EXPECT_EQ(l[7].concepto, 60);
    EXPECT_FALSE(l[8].fecha.isValid());
    // Another employee's incidences are not listed.
    EXPECT_EQ(I::Refill(2, d0, fin).size(), 7);
}

TEST_P(IncidenciasTest, MassCaptureGoesThroughTheSingleSave)
{
    // Day 0 of employee 1 already has incidences 1 and 2; day 1 of employee 2 ends in a row without concept.
    ASSERT_TRUE(I::GuardaIncidencia(inc(1, 0, 1, 20, 8002, 9002), {}, 0, cache));
    ASSERT_TRUE(I::GuardaIncidencia(inc(1, 0, 2, 20, 10002, 11002), {}, 0, cache));
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve,Inc_Fecha,Inc_Reg,Inc_ConCve) VALUES (2," + Sql::sqlDate(d0.addDays(1)) + ",1,0)");
    I::Masiva p;
    p.ini = d0;
    p.fin = d0.addDays(2);
    p.concepto = 40;
    p.comentario = "masivo";
    long afectados = -1;
    EXPECT_EQ(I::ProcesaIncidencias(p, {1, 2}, cache, {}, &afectados), 6);
    EXPECT_EQ(afectados, 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO INCIDENCIAS] WHERE Inc_ConCve=40"), 6);
    EXPECT_EQ(contar("SELECT Inc_Reg FROM [REGISTRO INCIDENCIAS] WHERE Inc_EmpCve=1 AND Inc_ConCve=40 AND Inc_Fecha=" + Sql::sqlDate(d0)), 3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO INCIDENCIAS] WHERE Inc_EmpCve=2 AND Inc_Fecha=" + Sql::sqlDate(d0.addDays(1))), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE Reg_esPEsp=1"), 6);
    EXPECT_EQ(dia("Reg_MinPer", 0), 120); // the day's permit time kept

    // Only delete: through the single delete (marks released, audit 91, permit time recomputed).
    I::Masiva b;
    b.ini = d0;
    b.fin = d0.addDays(1);
    b.soloBorrar = true;
    EXPECT_EQ(I::ProcesaIncidencias(b, {1}, cache, {}, &afectados), 4);
    EXPECT_EQ(afectados, 1);
    EXPECT_EQ(dia("Reg_esPEsp", 0), 0);
    EXPECT_EQ(dia("Reg_MinPer", 0), 0);
    EXPECT_EQ(dia("Reg_esPEsp", 2), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_TipoMov=91"), 4);

    // An hour-bank kind is charged per incidence; replace refunds before writing again.
    I::Masiva h;
    h.ini = h.fin = d0.addDays(3);
    h.concepto = 21;
    h.inicio = 800;
    h.fin_ = 900;
    EXPECT_EQ(I::ProcesaIncidencias(h, {1}, cache), 1);
    EXPECT_DOUBLE_EQ(saldo(), 3);
    h.reemplazar = true;
    EXPECT_EQ(I::ProcesaIncidencias(h, {1}, cache), 1);
    EXPECT_DOUBLE_EQ(saldo(), 3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO INCIDENCIAS] WHERE Inc_EmpCve=1 AND Inc_Fecha=" + Sql::sqlDate(d0.addDays(3))), 1);
}

TEST_P(IncidenciasTest, MassCaptureByPunchesAndWithinTheUsersKinds)
{
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH,REG_EMPCVE,REG_ENTRADA1) VALUES (" + Sql::sqlDate(d0.addDays(1)) + ",1,8001)");
    I::Masiva p;
    p.ini = d0;
    p.fin = d0.addDays(2);
    p.concepto = 20;
    p.inicio = 800;
    p.fin_ = 900;
    p.eleccion = 1;
    EXPECT_EQ(I::ProcesaIncidencias(p, {1}, cache), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO INCIDENCIAS] WHERE Inc_Fecha=" + Sql::sqlDate(d0.addDays(1))), 1);
    p.eleccion = 2;
    EXPECT_EQ(I::ProcesaIncidencias(p, {1}, cache), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO INCIDENCIAS] WHERE Inc_Fecha=" + Sql::sqlDate(d0.addDays(1))), 1);

    // A user limited to kinds 20-30 cannot write kind 40 nor delete it.
    Usuario().PERMISOS_FILTRO = "20-30";
    ASSERT_TRUE(I::GuardaIncidencia(inc(2, 0, 1, 21, 8002, 8302), {}, 0.5, cache));
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve,Inc_Fecha,Inc_Reg,Inc_ConCve) VALUES (2," + Sql::sqlDate(d0) + ",2,40)");
    p.concepto = 40;
    p.eleccion = 3;
    EXPECT_EQ(I::ProcesaIncidencias(p, {2}, cache), -1);
    EXPECT_FALSE(I::GuardaIncidencia(inc(2, 1, 1, 40), {}, 0, cache));
    I::Masiva b;
    b.ini = b.fin = d0;
    b.soloBorrar = true;
    EXPECT_EQ(I::ProcesaIncidencias(b, {2}, cache), 1);
    EXPECT_EQ(contar("SELECT Inc_ConCve FROM [REGISTRO INCIDENCIAS] WHERE Inc_EmpCve=2"), 40);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO INCIDENCIAS] WHERE Inc_ConCve=40"), 1);
}

TEST_P(IncidenciasTest, WindowPhotoAndEdition751PeriodButtonsAcrossTheYear)
{
    // Edition 751 reads its periods from the history: the first week of 2024, the last of 2023.
    exec("INSERT INTO [HISTORICO DE PERIODOS] (IPTIPO,IPYEAR,IPNO,IPNOM,IPMES,IPFECI,IPFECF) VALUES (1,2024,1,'Semana 1 2024',1,"
         + Sql::sqlDate(d0) + "," + Sql::sqlDate(d0.addDays(6)) + "),(1,2023,52,'Semana 52 2023',12," + Sql::sqlDate(QDate(2023, 12, 25))
         + "," + Sql::sqlDate(QDate(2023, 12, 31)) + ")");
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), 2024));
    ConfigEmpresa().Leer(true);
    QTemporaryDir fotos;
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    ASSERT_TRUE(img.save(fotos.filePath(QStringLiteral("1.JPG")), "JPG"));
    RutinasAsistencia::RegisterPut(QStringLiteral("ERFOTOS"), fotos.path(), 0);
    const qint16 edicion = Insta::swEmpresa;
    Insta::swEmpresa = Insta::kEdicionZeltamora;
    Usuario().SET_IPYEAR(1, 2024);
    Usuario().SET_IPNO(1, 1);
    {
        PRO_CAPAUS w;
        w.nBarra1->setRegistro(1);
        // What reading the employee's row does.
        w.setPeriodos(1001);
        w.Refill(1);
        EXPECT_FALSE(w.sFoto->pixmap().isNull());
        EXPECT_EQ(w.nlblSemana->Caption(), QStringLiteral("Semana 1 2024"));
        emit w.nButton1[0]->Click();
        EXPECT_EQ(w.nlblSemana->Caption(), QStringLiteral("Semana 52 2023"));
        EXPECT_EQ(w.periodoIni, QDate(2023, 12, 25));
        EXPECT_EQ(w.nGrid1->Rows(), 7);
        emit w.nButton1[1]->Click();
        EXPECT_EQ(w.nlblSemana->Caption(), QStringLiteral("Semana 1 2024"));
        EXPECT_EQ(Usuario().NOMINA_IPYEAR(1), 2024);
        // Another employee without a photo file empties the box.
        w.nBarra1->setRegistro(2);
        w.Refill(2);
        EXPECT_TRUE(w.sFoto->pixmap().isNull());
    }
    Insta::swEmpresa = edicion;
    ConfigEmpresa().Leer(true);
}

TEST_P(IncidenciasTest, WindowListsSavesAndDeletesThroughTheGrid)
{
    exec("INSERT INTO [CATALOGO PERIODOS] (IPTIPO,IPNO,IPNOM,IPMES,IPFECI,IPFECF) VALUES (1,1,'Semana 1',5," + Sql::sqlDate(d0) + ","
         + Sql::sqlDate(d0.addDays(6)) + ")");
    Usuario().SET_IPNO(1, 1);
    PRO_CAPAUS w;
    w.nBarra1->setRegistro(1);
    ASSERT_EQ(w.empleado(), 1);
    // What reading the employee's row does.
    w.setPeriodos(1001);
    w.Refill(1);
    EXPECT_EQ(w.periodoIni, d0);
    nGrid* g = w.nGrid1;
    ASSERT_EQ(g->Rows(), 7);
    EXPECT_EQ(g->TextMatrix(3, PRO_CAPAUS::colFecha).toDate(), d0.addDays(2));
    // Typing a kind, a start and an end into the third day; a time equal to the end is refused.
    const auto teclea = [&](long row, long col, const QVariant& v) {
        QVariant valor = v;
        bool cancel = false;
        w.nGrid1_CellValidate(valor, row, col, cancel);
        if (!cancel) {
            g->setTextMatrix(row, col, valor);
            g->setCellModificado(row, col, true);
            g->setTextMatrix(row, PRO_CAPAUS::colTocado, "1");
        }
        return !cancel;
    };
    EXPECT_TRUE(teclea(3, PRO_CAPAUS::colConcepto, 21));
    EXPECT_EQ(g->TextMatrix(3, PRO_CAPAUS::colNombre).toString(), "BOLSA");
    EXPECT_TRUE(teclea(3, PRO_CAPAUS::colInicio, "0800"));
    EXPECT_FALSE(teclea(3, PRO_CAPAUS::colFin, "0800"));
    EXPECT_FALSE(teclea(3, PRO_CAPAUS::colFin, "1300")); // 5 hours, the balance is 4
    EXPECT_TRUE(teclea(3, PRO_CAPAUS::colFin, "0930"));
    EXPECT_DOUBLE_EQ(g->TextMatrix(3, PRO_CAPAUS::colHoras).toDouble(), 1.5);
    ASSERT_TRUE(w.GrabaChecada());
    EXPECT_EQ(contar("SELECT INC_HINICIO*100000+INC_HFIN FROM [REGISTRO INCIDENCIAS] WHERE INC_REG=1 AND INC_FECHA=" + Sql::sqlDate(d0.addDays(2))),
              8002L * 100000 + 9302);
    EXPECT_DOUBLE_EQ(saldo(), 2.5);
    // A second save of the same listing charges nothing more.
    g->setTextMatrix(3, PRO_CAPAUS::colTocado, "1");
    ASSERT_TRUE(w.GrabaChecada());
    EXPECT_DOUBLE_EQ(saldo(), 2.5);
    // Deleting asks; the row stays with its date, the hours come back.
    boxes().queue(kv::vbOK);
    long row = 3;
    bool cancel = false;
    w.nGrid1_Delete(row, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO INCIDENCIAS]"), 0);
    EXPECT_DOUBLE_EQ(saldo(), 4);
    EXPECT_EQ(g->TextMatrix(3, PRO_CAPAUS::colFecha).toDate(), d0.addDays(2));
    EXPECT_EQ(g->TextMatrix(3, PRO_CAPAUS::colConcepto).toInt(), 0);
    // Another date on a day row is refused; a date outside the period too, with the message.
    EXPECT_FALSE(teclea(3, PRO_CAPAUS::colDia, d0.addDays(3)));
    EXPECT_TRUE(boxes().prompts().contains("¿Borrar Registro?"));
}

// As a clerk: each day of the period shows in the first column; Enter on a day row opens it at
// its kind (its date stays), the cells the kind takes are typed and left by Tab, the bar saves;
// after "Cambio" Enter opens the selected row too; the blank row after the last day takes a date.
TEST_P(IncidenciasTest, WindowByKeysShowsEachDayAndCapturesARowOpenedByEnter)
{
    PRO_CAPAUS w;
    ASSERT_NO_FATAL_FAILURE(abreVentana(w));
    ASSERT_EQ(w.empleado(), 1);
    nGrid* g = w.nGrid1;
    ASSERT_EQ(g->Rows(), 7);
    for (long r = 1; r <= 7; ++r) {
        const QString dia = g->FormatText(r, PRO_CAPAUS::colDia);
        EXPECT_TRUE(dia.endsWith(d0.addDays(r - 1).toString("dd/MM/yyyy"))) << r << ": \"" << dia.toStdString() << "\"";
        EXPECT_EQ(dia.size(), 13) << dia.toStdString();
        EXPECT_LE(QFontMetrics(g->surface()->font()).horizontalAdvance(dia), g->ColWidth(PRO_CAPAUS::colDia) - 4) << dia.toStdString();
    }
    // Enter on the third day opens it at its kind; the amount a timed kind does not take is passed over.
    ASSERT_TRUE(abreRenglon(g, 3));
    EXPECT_EQ(columnaEditada(g), PRO_CAPAUS::colConcepto);
    tecleaAqui("20");
    EXPECT_EQ(columnaEditada(g), PRO_CAPAUS::colInicio);
    tecleaAqui("0800");
    tecleaAqui("0930");
    EXPECT_EQ(columnaEditada(g), PRO_CAPAUS::colComentario);
    tecleaAqui("cita");
    tecleaAqui("doc 1");
    EXPECT_EQ(g->FormatText(3, PRO_CAPAUS::colConcepto), "20");
    EXPECT_EQ(g->TextMatrix(3, PRO_CAPAUS::colNombre).toString(), "HORAS");
    EXPECT_EQ(g->FormatText(3, PRO_CAPAUS::colInicio), "08:00");
    EXPECT_EQ(g->FormatText(3, PRO_CAPAUS::colFin), "09:30");
    EXPECT_EQ(g->FormatText(3, PRO_CAPAUS::colHoras), "1.5");
    EXPECT_EQ(g->FormatText(3, PRO_CAPAUS::colComentario), "cita");
    EXPECT_EQ(g->FormatText(3, PRO_CAPAUS::colDocto), "doc 1");
    EXPECT_TRUE(g->FormatText(3, PRO_CAPAUS::colDia).endsWith(d0.addDays(2).toString("dd/MM/yyyy")));
    foto(QStringLiteral("PRO_CAPAUS-teclado"), &w);
    if (g->isRowEdit()) QTest::keyClick(foco(), Qt::Key_Escape);
    w.nBarra1->doBoton(10);
    EXPECT_EQ(contar("SELECT INC_CONCVE*100000000+INC_HINICIO*10000+INC_HFIN FROM [REGISTRO INCIDENCIAS] WHERE INC_EMPCVE=1 AND INC_FECHA="
                     + Sql::sqlDate(d0.addDays(2))),
              20L * 100000000 + 8002L * 10000 + 9302);
    EXPECT_EQ(cnn().scalar("SELECT INC_COMENTARIO FROM [REGISTRO INCIDENCIAS] WHERE INC_EMPCVE=1").toString(), "cita");
    EXPECT_EQ(cnn().scalar("SELECT INC_DOCTO FROM [REGISTRO INCIDENCIAS] WHERE INC_EMPCVE=1").toString(), "doc 1");

    // "Cambio" leaves the clerk on the grid: Enter opens the selected row, a whole-day kind on
    // the fifth day skips the times and the amount.
    ASSERT_TRUE(vaARenglon(g, 5));
    w.nBarra1->doBoton(4);
    ASSERT_TRUE(enFoco(g));
    QTest::keyClick(foco(), Qt::Key_Return);
    ASSERT_TRUE(g->isRowEdit());
    EXPECT_EQ(columnaEditada(g), PRO_CAPAUS::colConcepto);
    tecleaAqui("40");
    EXPECT_EQ(columnaEditada(g), PRO_CAPAUS::colComentario);
    if (g->isRowEdit()) QTest::keyClick(foco(), Qt::Key_Escape);
    EXPECT_EQ(g->FormatText(5, PRO_CAPAUS::colConcepto), "40");
    w.nBarra1->doBoton(10);
    EXPECT_EQ(contar("SELECT INC_CONCVE FROM [REGISTRO INCIDENCIAS] WHERE INC_EMPCVE=1 AND INC_FECHA=" + Sql::sqlDate(d0.addDays(4))), 40);

    // Listed again, the blank row after the last day takes a further incidence, its date first.
    w.Refill(1);
    const long blanco = g->Rows();
    ASSERT_EQ(blanco, 8);
    ASSERT_TRUE(abreRenglon(g, blanco));
    EXPECT_EQ(columnaEditada(g), PRO_CAPAUS::colDia);
    tecleaAqui(d0.addDays(2).toString("ddMMyyyy"));
    EXPECT_TRUE(g->FormatText(blanco, PRO_CAPAUS::colDia).endsWith(d0.addDays(2).toString("dd/MM/yyyy")))
        << g->FormatText(blanco, PRO_CAPAUS::colDia).toStdString();
    EXPECT_EQ(g->TextMatrix(blanco, PRO_CAPAUS::colFecha).toDate(), d0.addDays(2));
    EXPECT_EQ(columnaEditada(g), PRO_CAPAUS::colConcepto);
    tecleaAqui("41");
    if (g->isRowEdit()) QTest::keyClick(foco(), Qt::Key_Escape);
    w.nBarra1->doBoton(10);
    EXPECT_EQ(contar("SELECT INC_REG FROM [REGISTRO INCIDENCIAS] WHERE INC_EMPCVE=1 AND INC_CONCVE=41 AND INC_FECHA="
                     + Sql::sqlDate(d0.addDays(2))),
              2);
    w.nBarra1->setModificado(false);
}

// The bar's "Grabar" clicked while a row is still being typed, its end time not yet left: the row
// is saved whole, the bar no longer marked, and the employee read again shows it.
TEST_P(IncidenciasTest, WindowSavesTheRowStillBeingTyped)
{
    PRO_CAPAUS w;
    ASSERT_NO_FATAL_FAILURE(abreVentana(w));
    nGrid* g = w.nGrid1;
    ASSERT_TRUE(abreRenglon(g, 3));
    tecleaAqui("20");
    tecleaAqui("0800");
    ASSERT_EQ(columnaEditada(g), PRO_CAPAUS::colFin);
    QTest::keyClicks(foco(), "0930");
    ASSERT_TRUE(w.nBarra1->buttonEnabled(10));
    QTest::mouseClick(w.nBarra1, Qt::LeftButton, {}, w.nBarra1->buttonRect(10).center());
    QApplication::processEvents();
    EXPECT_EQ(contar("SELECT INC_CONCVE*100000000+INC_HINICIO*10000+INC_HFIN FROM [REGISTRO INCIDENCIAS] WHERE INC_EMPCVE=1 AND INC_FECHA="
                     + Sql::sqlDate(d0.addDays(2))),
              20L * 100000000 + 8002L * 10000 + 9302)
        << boxes().prompts().join('|').toStdString();
    EXPECT_FALSE(w.nBarra1->Modificado());
    w.Refill(1);
    EXPECT_EQ(g->FormatText(3, PRO_CAPAUS::colFin), "09:30");
}

// The mass capture opens on "TODOS ", and a run that would change nobody says why, typed and run
// as a clerk runs it: no incidence to delete in the dates, or nobody of the list punched on the
// dates typed after listing them with "Sólo empleados que checaron".
TEST_P(IncidenciasTest, MassCaptureWindowOverNobodyNamesTheCause)
{
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH,REG_EMPCVE,REG_ENTRADA1) VALUES (" + Sql::sqlDate(d0.addDays(1)) + ",1,8001)");
    NewModule::shared().gCnn = &cnn(); // the concept box looks its key up through it
    const struct {
        const char* caso;
        bool borrar;
        int eleccion; // the "Indicaciones" entry chosen before listing on day 1
        QString aviso;
    } casos[] = {
        {"sólo borrar sin incidencias", true, 3, QStringLiteral("No tienen incidencias del 06/05/2024 al 06/05/2024: 1 empleado(s).")},
        {"nadie checó en las fechas", false, 1, QStringLiteral("No checaron ningún día del 06/05/2024 al 06/05/2024: 1 empleado(s).")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QByteArray antes = db().estado();
        PRO_CAPAUSMASIVA w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(w.nText3->CurrentText(), QStringLiteral("TODOS "));
        ASSERT_TRUE(teclea(w.ntext1[2], "07052024"));
        ASSERT_TRUE(teclea(w.ntext1[1], "07052024"));
        ASSERT_TRUE(teclea(w.nText3, w.nText3->List(c.eleccion)));
        ASSERT_EQ(w.nText3->ListIndex(), c.eleccion);
        ASSERT_TRUE(teclea(w.stxt[3], "1"));
        if (c.borrar) QTest::mouseClick(w.nCheck2, Qt::LeftButton);
        else {
            ASSERT_TRUE(teclea(w.ntext2, "40"));
            ASSERT_EQ(w.ntext2->Text().toInt(), 40) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        }
        QTest::mouseClick(w.nButton1[0], Qt::LeftButton);
        ASSERT_EQ(w.nGrid1->TextMatrix(1, 1).toLongLong(), 1);
        // the dates moved to a day without punches nor incidences
        ASSERT_TRUE(teclea(w.ntext1[2], "06052024"));
        ASSERT_TRUE(teclea(w.ntext1[1], "06052024"));
        boxes().clear();
        boxes().queue(kv::vbYes);
        QTest::mouseClick(w.nButton1[1], Qt::LeftButton);
        EXPECT_EQ(boxes().prompts(), QStringList{c.aviso + QStringLiteral("\n\nNo se hizo ningún cambio.")});
        EXPECT_EQ(db().estado(), antes);
    }
}

KV_DB_TEST_SUITE(IncidenciasTest);
