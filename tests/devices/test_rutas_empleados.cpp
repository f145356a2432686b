// Every path that lists or processes employees gives a restricted user the same employees (a list
// adds the one he may see but not modify), and
// hostile selection texts, typed, pasted or set, change nothing and reveal nothing.
#include "DevicesFixture.h"
#include "controls/nCheck.h"
#include "controls/nText.h"
#include "core/Sql.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/SchemaFrame.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "devices/REP_EMPSINHUELLA.h"
#include "devices/cEmpleadosSinHuella.h"
#include "engine/PRO_REPROCESACHECADAS.h"
#include "engine/PRO_ROLMASIVA.h"
#include "engine/RolMasiva.h"
#include "engine/RolesEmpleado.h"
#include "engine/VAR_GENROLESEMP.h"
#include "engine/cReprocesaChecadas.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QRegularExpression>
#include <QLineEdit>
#include <QTest>

using namespace kvtest;
using namespace kv::devices;

namespace {
const QDate kDia(2024, 3, 4);
constexpr long kSinTocar = 9001;

class RutasEmpleados : public DevicesTest {
protected:
    void registerSchema() override
    {
        DevicesTest::registerSchema();
        kv::schema::registerFrame(kv::schema::catalogue());
    }
    void SetUp() override
    {
        DevicesTest::SetUp();
        if (IsSkipped()) return;
        kvtest::usuariosConDerechos(cnn());
        turno(1, QStringLiteral("800|1700|0|0"));
        // Payroll type 1, department 01 01, active, unless changed below.
        empleado(1, 1);
        empleado(2, 1, QStringLiteral("NSUP1=3"));
        empleado(3, 1);
        empleado(4, 1);
        empleado(5, 1);
        exec("UPDATE [CATALOGO EMPLEADOS] SET NDEP=2 WHERE NTRAB=2");     // another department, supervised by user 3
        exec("UPDATE [CATALOGO EMPLEADOS] SET NNOMI=2 WHERE NTRAB=4");    // a payroll type user 3 does not see
        exec("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE=0 WHERE NTRAB=5"); // terminated: never listed
        for (long e = 1; e <= 5; ++e)
            exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_EMPCVE, REG_FCH, REG_ENTRADA1) VALUES (%1, %2, %3)")
                     .arg(e)
                     .arg(Sql::sqlDate(kDia))
                     .arg(kSinTocar));
    }
    void TearDown() override
    {
        Usuario().USUARIO_CLOSE();
        ConfigEmpresa().TIPOPERMISOS = 0;
        ConfigEmpresa().IP_ANIO = 0;
        DevicesTest::TearDown();
    }
    static QList<long> orden(QList<long> l)
    {
        std::sort(l.begin(), l.end());
        return l;
    }
    // The employees each path gives the session user, by path name.
    QMap<QString, QList<long>> rutas()
    {
        QMap<QString, QList<long>> out;
        {
            EmpleadosSinHuella::Filtros f;
            bool ok = false;
            QList<long> l;
            for (const QString& t : EmpleadosSinHuella::Reporte({QString()}, 0, f, ok)) l << t.section(QLatin1Char('|'), 1, 1).toLong();
            EXPECT_TRUE(ok);
            out[QStringLiteral("sin huella")] = orden(l);
        }
        {
            RolMasiva::Filtros f;
            QList<long> l;
            for (const RolMasiva::Empleado& e : RolMasiva::FillGrid(f)) l << e.ntrab;
            out[QStringLiteral("rol masiva")] = l;
        }
        {
            const QString csv = archivo(QStringLiteral("todos.csv"));
            QFile file(csv);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("1\n2\n3\n4\n5\n");
            file.close();
            QList<RolMasiva::Empleado> lista;
            QStringList rechazados;
            EXPECT_TRUE(RolMasiva::leerCsv(csv, &lista, &rechazados));
            QList<long> l;
            for (const RolMasiva::Empleado& e : lista) l << e.ntrab;
            // The file names the terminated employee too; an assignment does not ask for status.
            l.removeAll(5);
            out[QStringLiteral("rol masiva csv")] = l;
        }
        {
            RolesEmpleado::Seleccion s;
            QList<long> l;
            for (const RolesEmpleado::Fila& e : RolesEmpleado::listar(s)) l << e.ntrab;
            out[QStringLiteral("programacion por grupo")] = orden(l);
        }
        {
            QList<long> l;
            for (long e = 1; e <= 5; ++e)
                if (RolesEmpleado::empleadoVisible(e)) l << e;
            out[QStringLiteral("programacion por empleado")] = l;
        }
        {
            exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ENTRADA1=%1").arg(kSinTocar));
            Globales::LogBox log;
            cReprocesaChecadas r(&log);
            cReprocesaChecadas::Filtros f;
            boxes().queue(kv::vbYes);
            r.reprocesar(kDia, f, false, false);
            QList<long> l;
            for (long e = 1; e <= 5; ++e)
                if (contar(QStringLiteral("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=%1").arg(e)) != kSinTocar) l << e;
            l.removeAll(5); // a process over the punch log does not ask for status
            out[QStringLiteral("reproceso")] = l;
        }
        return out;
    }
    // listado: what the printed list shows, which adds the employee the user may not modify (he
    // may see him; every path that changes data leaves him out).
    void mismos(const QList<long>& esperado, const char* quien, const QList<long>& listado = {})
    {
        const auto r = rutas();
        for (auto it = r.begin(); it != r.end(); ++it)
            EXPECT_EQ(it.value(), it.key() == QLatin1String("sin huella") && !listado.isEmpty() ? listado : esperado)
                << quien << ": " << it.key().toStdString();
    }
    long totales()
    {
        return contar("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS]") * 100 + contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]") * 10
               + contar("SELECT COUNT(*) FROM [USUARIOS DERECHOS]");
    }
};
} // namespace

TEST_P(RutasEmpleados, EveryPathGivesARestrictedUserTheSameEmployees)
{
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    mismos({1}, "cost-centre supervisor", {1, 3});
    ConfigEmpresa().TIPOPERMISOS = 1;
    mismos({2}, "supervisor of employees");
    ConfigEmpresa().TIPOPERMISOS = 0;
    ASSERT_TRUE(Usuario().USUARIO_OPEN(5));
    mismos({1, 3, 4}, "blocked employee", {1, 2, 3, 4});
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    mismos({1, 2, 3, 4}, "unrestricted");
}

// Hostile texts in every selection box: typed or pasted, the box keeps only what a selection
// may hold; set behind the box's back, the logic refuses them. Nothing changes, nothing leaks.
TEST_P(RutasEmpleados, HostileSelectionTextsChangeNothingAndRevealNothing)
{
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    ConfigEmpresa().IP_ANIO = 2024;
    const long antes = totales();
    const QStringList hostiles{QStringLiteral("1)OR(1=1"), QStringLiteral("1) OR (1=1"),
                               QStringLiteral("1;DELETE FROM [REGISTRO MOVIMIENTOS]"), QStringLiteral("0 OR 1=1--"),
                               QStringLiteral("1');DROP TABLE [CATALOGO EMPLEADOS];--")};

    REP_EMPSINHUELLA sinHuella({QString()}, 0, QStringLiteral("R"));
    PRO_ROLMASIVA rolMasiva;
    PRO_REPROCESACHECADAS reproceso;
    VAR_GENROLESEMP programacion;
    struct Caja {
        const char* ventana;
        nText* texto;
    };
    QList<Caja> cajas;
    for (int i : {2, 3, 4, 5, 6, 7, 9}) cajas.append({"REP_EMPSINHUELLA", sinHuella.stxt[i]});
    for (int i = 0; i < 7; ++i) cajas.append({"PRO_ROLMASIVA", rolMasiva.stxt[i]});
    for (nText* t : reproceso.nFiltro) cajas.append({"PRO_REPROCESACHECADAS", t});
    for (int i = 0; i < 3; ++i) cajas.append({"VAR_GENROLESEMP", programacion.stxt[i]});
    programacion.nCheckTipo_Click(1); // the selection boxes, not the one employee
    for (QWidget* w : std::initializer_list<QWidget*>{&sinHuella, &rolMasiva, &reproceso, &programacion}) w->show();
    QApplication::processEvents();

    // Pasted (Ctrl+V) into each box: only digits, commas and dashes stay.
    for (const Caja& c : cajas) {
        for (const QString& h : hostiles) {
            c.texto->setText(QString());
            c.texto->window()->activateWindow();
            c.texto->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_TRUE(c.texto->isEditing()) << c.ventana;
            QGuiApplication::clipboard()->setText(h);
            QTest::keyClick(c.texto->editBox(), Qt::Key_V, Qt::ControlModifier);
            // The box keeps only the characters of a selection; whether they form one is the
            // filter's question when the selection is used (below).
            static const QRegularExpression soloSeleccion(QStringLiteral("^[0-9,\\- ]*$"));
            const QString quedo = c.texto->editBox()->text();
            EXPECT_TRUE(soloSeleccion.match(quedo).hasMatch()) << c.ventana << " kept " << quedo.toStdString();
        }
    }

    // Set behind the box's back: each window refuses the text with a message and lists nothing.
    for (const QString& h : hostiles) {
        for (const Caja& c : cajas) c.texto->setText(QString());
        boxes().clear();
        sinHuella.stxt[4]->setText(h);
        sinHuella.nButton1_Click(0);
        EXPECT_TRUE(sinHuella.resultado().isEmpty()) << h.toStdString();
        sinHuella.stxt[4]->setText(QString());

        rolMasiva.stxt[3]->setText(h);
        rolMasiva.FillGrid();
        EXPECT_TRUE(rolMasiva.empleados().isEmpty() || rolMasiva.empleados() == QList<long>{0}) << h.toStdString();
        rolMasiva.stxt[3]->setText(QString());

        reproceso.nText1->setText(kDia);
        reproceso.nFiltro[0]->setText(h);
        reproceso.nButton1_Click(0);
        reproceso.nFiltro[0]->setText(QString());

        programacion.nCheckTipo_Click(1);
        programacion.stxt[0]->setText(h);
        programacion.AplicarFiltro();
        EXPECT_TRUE(programacion.empleados().isEmpty()) << h.toStdString();
        programacion.stxt[0]->setText(QString());

        EXPECT_GE(boxes().prompts().size(), 4) << h.toStdString();
        EXPECT_EQ(totales(), antes) << h.toStdString();
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_ENTRADA1=%1").arg(kSinTocar)), 5)
            << h.toStdString();
    }
    // And with nothing typed the rights still hold in every window.
    programacion.AplicarFiltro();
    EXPECT_EQ(programacion.empleados(), QList<long>{1});
    rolMasiva.FillGrid();
    EXPECT_EQ(rolMasiva.empleados(), QList<long>{1});
    EXPECT_EQ(totales(), antes);
}

KV_DB_TEST_SUITE(RutasEmpleados);
