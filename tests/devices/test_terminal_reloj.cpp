// The time-clock screen offscreen on both engines, driven by typed digits and Enter with its
// clock stepped by the test: entry decoding, card versions, refusals, the repeat window, slot
// choice, the late-exit cap, what the day row and the audit row keep.
#include "DevicesFixture.h"
#include "core/Ajustes.h"
#include "core/tConfigEmpresa.h"
#include "devices/terminales/PRO_LECTRJ.h"
#include "devices/terminales/RelojTerminal.h"
#include "core/Sql.h"
#include "engine/tbCCtos.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using kv::devices::PRO_LECTRJ;

namespace {

// Monday 2 March 2026.
const QDate kRelojLunes(2026, 3, 2);

// Whether the label's text, wrapped, fits the label whole (no line cut off below or beside it).
bool textoEntero(const QLabel* l)
{
    const QRect caja = l->contentsRect();
    const QRect r = QFontMetrics(l->font()).boundingRect(caja, int(l->alignment()) | Qt::TextWordWrap, l->text());
    return r.height() <= caja.height() && r.width() <= caja.width();
}

class TerminalReloj : public kvtest::DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        kv::devices::terminal::fijarReloj([this] { return m_ahora; });
        kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), 0);
        for (const char* k : {"BATCH_CAM", "NDIGTAR", "ETESPERA", "PER_CHKBJ", "IR_NOVALIT", "TURNO_POR"}) cfg(k, QString());
        cfg("ETANTICIP", QStringLiteral("10"));
        cfg("IC_TMINHRA", QStringLiteral("4"));
        turno(1, QStringLiteral("800|1800|1300|1400"));
        turno(2, QStringLiteral("800|1700|0|0"));
        empleado(123, 1, QStringLiteral("NNTAR=45"));
    }
    void TearDown() override
    {
        PRO_LECTRJ::setAntesDeGrabar({});
        kv::devices::terminal::fijarReloj({});
        kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), 0);
        DevicesTest::TearDown();
    }
    void cfg(const char* id, const QString& v) { ConfigEmpresa().Grabar(QString::fromLatin1(id), v); }
    // A presentation at hh:mm of the Monday (or of a given day).
    void checar(PRO_LECTRJ& w, const QString& entrada, int hh, int mm, const QDate& d = kRelojLunes)
    {
        m_ahora = QDateTime(d, QTime(hh, mm));
        w.stxtEmpleado->clear();
        QTest::keyClicks(w.stxtEmpleado, entrada);
        QTest::keyClick(w.stxtEmpleado, Qt::Key_Return);
    }
    long slotGuardado(const char* col, long emp = 123, const QDate& d = kRelojLunes)
    {
        return contar(QStringLiteral("SELECT ") + QString::fromLatin1(col) + QStringLiteral(" FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ")
                      + QString::number(emp) + QStringLiteral(" AND REG_FCH = ") + Sql::sqlDate(d));
    }
    QStringList auditoria()
    {
        QStringList l;
        nRecordset rs = cnn().open(QStringLiteral("SELECT AUD_HORA, AUD_VALIDO FROM [MOVIMIENTOS AUDITORIA] ORDER BY AUD_FECHA"));
        for (; !rs.eof(); rs.moveNext())
            l << QString::number(rs.toLong(QStringLiteral("AUD_HORA"))) + (rs.toBool(QStringLiteral("AUD_VALIDO")) ? "" : "x");
        return l;
    }
    QDateTime m_ahora = QDateTime(kRelojLunes, QTime(7, 0));
};

// Mode 0 with three card digits: the entry splits into employee and card; an entry shorter than
// the card digits and an entry of 0 clear the screen without a word.
TEST_P(TerminalReloj, EntradaSeDescomponePorDigitosDeTarjeta)
{
    cfg("NDIGTAR", QStringLiteral("3"));
    cfg("NDIGEMP", QStringLiteral("5"));
    PRO_LECTRJ w;
    checar(w, QStringLiteral("999"), 7, 3);
    EXPECT_EQ(w.stxtEmpleado->text(), QString());
    EXPECT_EQ(w.slblMensaje->text(), QString());
    checar(w, QStringLiteral("0"), 7, 3);
    EXPECT_EQ(w.slblMensaje->text(), QString());
    checar(w, QStringLiteral("123045"), 7, 3);
    EXPECT_EQ(w.stxtEmpleado->text(), QStringLiteral("00123"));
    EXPECT_EQ(w.lblNumTar->text(), QStringLiteral("045"));
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
    EXPECT_EQ(w.slblEmpleado->text(), QStringLiteral("PEREZ LOPEZ JUAN"));
    EXPECT_EQ(slotGuardado("REG_ENTRADA1"), 7031);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("7031")});
}

// A higher card version replaces the stored one; a lower one is an old card and is refused.
TEST_P(TerminalReloj, VersionesDeTarjeta)
{
    cfg("NDIGTAR", QStringLiteral("3"));
    PRO_LECTRJ w;
    checar(w, QStringLiteral("123044"), 7, 3);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("TARJETA INVÁLIDA"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")), 0);
    checar(w, QStringLiteral("123046"), 7, 4);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
    EXPECT_EQ(contar(QStringLiteral("SELECT NNTAR FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 123")), 46);
}

TEST_P(TerminalReloj, RechazosDeTerminalInactivoYDesconocido)
{
    empleado(200, 1, QStringLiteral("NTERMINAL=5"));
    empleado(300, 1);
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = ") + Sql::SqlTrue(false) + QStringLiteral(" WHERE NTRAB = 300"));
    PRO_LECTRJ w;
    kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), 4);
    checar(w, QStringLiteral("200"), 7, 0);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("NO TIENE AUTORIZADO CHECAR EN ESTA TERMINAL"));
    EXPECT_TRUE(textoEntero(w.slblMensaje));
    EXPECT_EQ(w.slblEmpleado->text(), QStringLiteral("PEREZ LOPEZ JUAN"));
    checar(w, QStringLiteral("123"), 7, 0); // terminal 0: anywhere
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
    checar(w, QStringLiteral("300"), 7, 0);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("EMPLEADO DADO DE BAJA"));
    EXPECT_EQ(w.lblObs->text(), QStringLiteral("Por favor pase a recursos humanos"));
    checar(w, QStringLiteral("777"), 7, 0);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("NO EXISTE EL EMPLEADO"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("7001")}) << "refusals write nothing";

    cfg("PER_CHKBJ", QStringLiteral("1"));
    checar(w, QStringLiteral("300"), 7, 5);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("Empleado Dado de BAJA"));
    EXPECT_EQ(w.lblObs->text(), QStringLiteral("La entrada fue registrada, por favor pase a recursos humanos"));
    EXPECT_EQ(slotGuardado("REG_ENTRADA1", 300), 7051);
}

// ETESPERA 5: 4 minutes after the first punch the second is refused and shows the stored
// time; 6 minutes after it is processed.
TEST_P(TerminalReloj, RepeticionDentroDeEtespera)
{
    cfg("ETESPERA", QStringLiteral("5"));
    PRO_LECTRJ w;
    checar(w, QStringLiteral("123"), 12, 40);
    checar(w, QStringLiteral("123"), 12, 44);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ESTÁ TRATANDO DE REGISTRARSE DOS VECES "));
    EXPECT_TRUE(textoEntero(w.slblMensaje)) << "the refusal is shown whole";
    EXPECT_EQ(w.slblEntrada->text(), QStringLiteral("12:40 p. m."));
    EXPECT_EQ(auditoria().size(), 1);
    checar(w, QStringLiteral("123"), 12, 50);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("SALIDA REGISTRADA"));
    EXPECT_TRUE(textoEntero(w.slblMensaje));
    EXPECT_EQ(slotGuardado("REG_SALIDA1"), 12501);
}

// The split shift 08:00 13:00 14:00 18:00 with ETANTICIP 10, the single-period shift and the
// positional choice.
TEST_P(TerminalReloj, EleccionDeCasilla)
{
    ConfigEmpresa().Leer();
    PRO_LECTRJ w;
    struct Caso {
        int turno, hh, mm, e1, s2, e2, s1, esperado;
        const char* nota;
    } casos[] = {
        {1, 12, 49, 7001, 0, 0, 0, 1, "before the moved meal exit"},
        {1, 12, 55, 7001, 0, 0, 0, 2, "meal exit"},
        {1, 13, 55, 7001, 0, 0, 13001, 3, "meal return"},
        {1, 17, 52, 7001, 0, 14001, 13001, 4, "final exit"},
        {2, 16, 50, 8001, 0, 0, 0, 4, "single period, final exit"},
        {2, 16, 30, 8001, 0, 0, 0, 1, "single period, still the entry"},
        {3, 5, 40, 22001, 0, 0, 0, 1, "night shift: the exit boundary is 05:50 of the next day"},
        {3, 5, 55, 22001, 0, 0, 0, 4, "night shift, final exit"},
    };
    turno(3, QStringLiteral("2200|600|0|0"));
    for (const Caso& c : casos) {
        // The punch is given on the work date; the night shift's is the Monday, punched on Tuesday.
        const QDate hoy = c.turno == 3 ? kRelojLunes.addDays(1) : kRelojLunes;
        const QDateTime t(kRelojLunes, QTime(c.hh, c.mm));
        EXPECT_EQ(w.revisarHorarios(t, c.turno, hoy, c.e1, c.s2, c.e2, c.s1, false), c.esperado) << c.nota;
    }
    cfg("IR_NOVALIT", QStringLiteral("P"));
    ConfigEmpresa().Leer();
    const QDateTime t(kRelojLunes, QTime(7, 0));
    EXPECT_EQ(w.revisarHorarios(t, 1, kRelojLunes, 7001, 0, 0, 0, false), 2);
    EXPECT_EQ(w.revisarHorarios(t, 1, kRelojLunes, 7001, 18001, 0, 0, false), 0);
    EXPECT_EQ(w.revisarHorarios(t, 1, kRelojLunes, 0, 0, 0, 0, true), 1);
}

// Late exits capped at 15 minutes within 4 hours of the scheduled 18:00.
TEST_P(TerminalReloj, TopeDeSalidaTardia)
{
    exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, ICDNOM, CTOPECHECADA, CTOPEMINUTOS) VALUES ('")
         + tbCCtos::clave(1, 1, QString()) + QStringLiteral("', 'PLANTA', 1, 15)"));
    const struct {
        int hh, mm;
        long guardado;
    } casos[] = {{19, 7, 18031}, {18, 10, 18101}, {23, 0, 23001}};
    int dia = 0;
    for (const auto& c : casos) {
        const QDate d = kRelojLunes.addDays(dia++);
        PRO_LECTRJ w;
        checar(w, QStringLiteral("123"), 8, 0, d);
        checar(w, QStringLiteral("123"), c.hh, c.mm, d);
        EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("SALIDA REGISTRADA"));
        EXPECT_EQ(slotGuardado("REG_SALIDA2", 123, d), c.guardado) << c.hh << ":" << c.mm;
    }
}

// Stored values and audit hours; an exit keeps the day's holiday mark; a fifth punch is refused.
TEST_P(TerminalReloj, ValoresGuardadosYMarcaDeFestivo)
{
    PRO_LECTRJ w;
    checar(w, QStringLiteral("123"), 7, 3);
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_EsFestivo = 1"));
    checar(w, QStringLiteral("123"), 18, 5);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("SALIDA REGISTRADA"));
    EXPECT_EQ(w.lblObs2->text(), QStringLiteral("- Sin registro de salida a comer\r\n- Sin registro de regreso de comida"));
    EXPECT_EQ(slotGuardado("REG_SALIDA2"), 18051);
    EXPECT_EQ(slotGuardado("Reg_EsFestivo"), 1) << "a punch writes its slot only";
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("7031"), QStringLiteral("18054")}));
    checar(w, QStringLiteral("123"), 18, 30);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("NO SE PERMITEN MÁS REGISTROS EN ESTE TURNO"));
    EXPECT_EQ(w.lblObs2->text(), QStringLiteral("REGISTRO CORRECTO"));
    EXPECT_EQ(auditoria().last(), QStringLiteral("18300x"));
}

// A first punch at the meal exit writes a new row with that slot only; a meal longer than the
// shift's meal minutes moves the row to the optional shift at once.
TEST_P(TerminalReloj, SalidaAComerSinEntradaYComidaLarga)
{
    exec(QStringLiteral("UPDATE [CATALOGO TURNOS] SET MinComida = 30, TurnoCambia = 7 WHERE Clave = 1"));
    turno(7, QStringLiteral("800|1800|1300|1400"));
    PRO_LECTRJ w;
    checar(w, QStringLiteral("123"), 13, 0);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("SALIDA REGISTRADA"));
    EXPECT_EQ(w.lblObs2->text(), QStringLiteral("Salida registrada sin hora de entrada"));
    EXPECT_EQ(slotGuardado("REG_SALIDA1"), 13001);
    EXPECT_EQ(slotGuardado("REG_ENTRADA1"), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FECHAENT IS NULL")), 1);
    checar(w, QStringLiteral("123"), 13, 52);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
    EXPECT_EQ(slotGuardado("REG_ENTRADA2"), 13521);
    EXPECT_EQ(slotGuardado("REG_TURNO"), 7);
}

// A row another workstation inserted between the read and the write is updated, not lost.
TEST_P(TerminalReloj, FilaInsertadaPorOtraTerminalSeActualiza)
{
    PRO_LECTRJ::setAntesDeGrabar([this] {
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_COM1, Reg_EsFestivo) VALUES (")
             + Sql::sqlDate(kRelojLunes) + QStringLiteral(", 123, 1, 1)"));
        PRO_LECTRJ::setAntesDeGrabar({});
    });
    PRO_LECTRJ w;
    checar(w, QStringLiteral("123"), 7, 3);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
    EXPECT_EQ(slotGuardado("REG_ENTRADA1"), 7031);
    EXPECT_EQ(slotGuardado("REG_COM1"), 1);
    EXPECT_EQ(slotGuardado("Reg_EsFestivo"), 1);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("7031")});
}

// The result stays ETRESET seconds after the last key; a partial entry goes after one second.
TEST_P(TerminalReloj, ReinicioPorReloj)
{
    cfg("ETRESET", QStringLiteral("3"));
    PRO_LECTRJ w;
    checar(w, QStringLiteral("123"), 7, 3);
    m_ahora = m_ahora.addSecs(2);
    w.tmr3sec_Timer();
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
    m_ahora = m_ahora.addSecs(1);
    w.tmr3sec_Timer();
    EXPECT_EQ(w.slblMensaje->text(), QString());
    QTest::keyClicks(w.stxtEmpleado, QStringLiteral("12"));
    m_ahora = m_ahora.addSecs(1);
    w.tmr3sec_Timer();
    EXPECT_EQ(w.stxtEmpleado->text(), QString());
    // The date labels follow midnight on the next clock tick.
    const QString antes = w.lblFecha->text();
    m_ahora = QDateTime(kRelojLunes.addDays(1), QTime(0, 0, 1));
    w.tmrSec_Timer();
    EXPECT_NE(w.lblFecha->text(), antes);
}

KV_DB_TEST_SUITE(TerminalReloj);

} // namespace
