// The report selection control: filter rows become a bound condition that always carries the
// user's rights, the order boxes an ORDER BY, the choices round-trip through their texts, and
// the totals engine raises a subtotal for each closed group.
#include "common/TestDb.h"
#include "controls/nCheck.h"
#include "controls/nText.h"
#include "core/Ajustes.h"
#include "core/Sql.h"
#include "core/ui/ctlSeleccion.h"

using namespace kvtest;
using kv::FiltroEmpleados;

namespace {

// Employees, cost centres, departments, payroll types, states and hire dates the filters read.
void seleccionConfigurar(ctlSeleccion& c)
{
    c.BeginConfig();
    c.SetFiltros(ctlSeleccion::Numero, QStringLiteral("Empleado"), QStringLiteral("ntrab"), false);
    c.SetFiltros(ctlSeleccion::Texto, QStringLiteral("Nombre"), QStringLiteral("NNOM"), false);
    c.SetFiltros(ctlSeleccion::Fecha, QStringLiteral("Ingreso"), QStringLiteral("NFECA"), false);
    c.SetFiltros(ctlSeleccion::Vigencia, QStringLiteral("Estatus"), QStringLiteral("NVIGENTE"), false);
    c.SetFiltros(ctlSeleccion::Numero, QStringLiteral("Turno"), QStringLiteral("NTURNO"), true);
    c.SetOrdenClear();
    c.SetOrden(QStringLiteral("Número"), QStringLiteral("NTRAB"));
    c.SetOrden(QStringLiteral("Nombre"), QStringLiteral("NNOM"));
    c.SetOrden(QStringLiteral("Turno"), QStringLiteral("NTURNO"));
    c.EndConfig();
}

class SeleccionDb : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped()) return;
        // Employees 1..8: names ANA.. in order; payroll 1 odd, 2 even; 7 and 8 terminated; hired
        // on the employee's number as day of January 2024.
        const QStringList nombres{"ANA", "BETO", "CARLA", "DAVID", "O'HARA", "FABIAN", "GINA", "HUGO"};
        for (int e = 1; e <= 8; ++e)
            ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NCCTO, NDEP, NNOMI, NTURNO, NFECA) "
                                                   "VALUES (?, ?, ?, 1, 1, ?, 1, ?)"),
                                    {e, nombres[e - 1], e <= 6 ? 1 : 0, e % 2 ? 1 : 2, Sql::fechaParam(QDate(2024, 1, e))}),
                      1)
                << cnn().lastError().description.toStdString();
    }
    QList<long> lista(const QString& sql, const QVariantList& vals)
    {
        nRecordset rs = cnn().open(sql, vals);
        EXPECT_TRUE(rs.ok()) << sql.toStdString() << " " << cnn().lastError().description.toStdString();
        QList<long> out;
        for (; !rs.eof(); rs.moveNext()) out << long(rs.toLong(QStringLiteral("NTRAB")));
        return out;
    }
};

} // namespace

TEST_P(SeleccionDb, FilterRowsSelectThroughBoundValues)
{
    struct Caso {
        int fila;
        const char* valor;
        QString limpio;
        QList<long> esperado;
    };
    const QList<long> todos{1, 2, 3, 4, 5, 6, 7, 8};
    const Caso casos[] = {
        {1, "6-4, 1", "4-6,1", {1, 4, 5, 6}},
        {1, "0", "0", {}},                            // a lone 0 is employee 0: nobody
        {1, "5-3, 7,0", "3-5,7,0", {3, 4, 5, 7}},     // and 0 among other items adds nobody
        {1, "0-0", "0-0", {}},                        // a range of 0 alone selects nobody
        {2, "BETO-DAVID,GINA", "BETO-DAVID,GINA", {2, 3, 4, 7}},
        {2, "O'HARA", "O'HARA", {5}},                 // an apostrophe is a value, not SQL
        {2, "X' OR '1'='1", "X' OR '1'='1", {}},
        {3, "030124-010124,080124", "010124-030124,080124", {1, 2, 3, 8}},
        {4, "2", "2", {1, 2, 3, 4, 5, 6}},           // "Vigentes"
        {4, "3", "3", {7, 8}},                        // "Bajas"
        {5, "1-2", "1-2", todos},                     // a manual row is the host's to read
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.valor);
        ctlSeleccion c;
        c.setDerechos(FiltroEmpleados::Derechos());
        seleccionConfigurar(c);
        c.Filtro_Set(k.fila, QString::fromUtf8(k.valor));
        QString sql = QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS]");
        QVariantList vals;
        ASSERT_TRUE(c.swMakeSql_Filtro(sql, vals));
        EXPECT_FALSE(sql.contains(QStringLiteral("HARA")) || sql.contains(QStringLiteral("BETO"))) << sql.toStdString();
        EXPECT_EQ(lista(sql + QStringLiteral(" ORDER BY NTRAB"), vals), k.esperado) << sql.toStdString();
        if (k.fila != 4) {
            EXPECT_EQ(c.Filtro_Get(c.codigoFila(k.fila).mid(2)), k.limpio);
        }
    }
}

TEST_P(SeleccionDb, RightsNarrowEveryCondition)
{
    ctlSeleccion c;
    c.setDerechos(FiltroEmpleados::Derechos(QString(), QStringLiteral("1"), 3));
    seleccionConfigurar(c);
    // no row typed: still only the user's payroll, without his blocked employee
    QString sql = QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] WHERE NTRAB > 0");
    QVariantList vals;
    ASSERT_TRUE(c.swMakeSql_Filtro(sql, vals));
    EXPECT_TRUE(sql.contains(QStringLiteral("NTRAB > 0 AND ")));
    EXPECT_EQ(lista(sql, vals), (QList<long>{1, 5, 7}));
    // a malformed row refuses the whole statement; numbers are read as the selection boxes read
    // them, so what a box refuses is refused here too
    for (const char* malo : {"1;DROP", "1 2", "3--4", "4-"}) {
        boxes().clear();
        c.Filtro_Set(1, QString::fromLatin1(malo));
        QString otro = QStringLiteral("SELECT 1");
        vals.clear();
        EXPECT_FALSE(c.swMakeSql_Filtro(otro, vals)) << malo;
        EXPECT_EQ(otro, QStringLiteral("SELECT 1")) << malo;
        EXPECT_FALSE(boxes().prompts().isEmpty()) << malo;
    }
}

KV_DB_TEST_SUITE(SeleccionDb);

TEST(CtlSeleccion, StatusRowAndSettingsText)
{
    kvtest::MsgBoxRecorder cajas;
    ctlSeleccion c;
    c.setDerechos(FiltroEmpleados::Derechos());
    c.setREPORTE_NOMBRE(QStringLiteral("PRUEBA_SELECCION"));
    seleccionConfigurar(c);
    c.Filtro_Set(4, QStringLiteral("2"));
    c.Filtro_Set(1, QStringLiteral("5-3"));
    QString sql = QStringLiteral("SELECT * FROM T");
    QVariantList vals;
    ASSERT_TRUE(c.swMakeSql_Filtro(sql, vals));
    EXPECT_EQ(sql, QStringLiteral("SELECT * FROM T where (NTRAB BETWEEN ? AND ?) AND  (NVIGENTE=1) "));
    EXPECT_EQ(vals, (QVariantList{3LL, 5LL}));
    const QString guardado = QStringLiteral("nANTRAB=3-5|sANNOM=|dANFECA=|vANVIGENTE=2|nMNTURNO=|");
    EXPECT_TRUE(c.Opciones_Save().startsWith(guardado));
    EXPECT_TRUE(kv::GetSetting(QStringLiteral("PRUEBA_SELECCION"), QStringLiteral("Selección")).toString().startsWith(guardado));

    // restored in another control, in another row order
    ctlSeleccion d;
    d.setDerechos(FiltroEmpleados::Derechos());
    seleccionConfigurar(d);
    d.Opciones_Read(QStringLiteral("vANVIGENTE=3|nANTRAB=7|nMNTURNO=4|"));
    EXPECT_EQ(d.codigoFila(1), QStringLiteral("vANVIGENTE"));
    EXPECT_EQ(d.Filtro_Get(QStringLiteral("nvigente")), QStringLiteral("3"));
    EXPECT_EQ(d.Filtro_Get(QStringLiteral("NTRAB")), QStringLiteral("7"));
    EXPECT_EQ(d.Filtro_Get(QStringLiteral("NTURNO")), QString()); // manual rows keep no value
    // an empty status row takes the host's default
    d.DefaultVigente = 2;
    d.LimpiarFiltros();
    EXPECT_EQ(d.Filtro_Get(QStringLiteral("NVIGENTE")), QStringLiteral("2"));
    EXPECT_EQ(d.Filtro_Get(QStringLiteral("NTRAB")), QString());
    EXPECT_TRUE(cajas.prompts().isEmpty());
}

TEST(CtlSeleccion, ChoosingAFieldTwiceRemovesTheLaterRow)
{
    ctlSeleccion c;
    seleccionConfigurar(c);
    c.Filtro_Set(3, QStringLiteral("010124"));
    c.Filtro_Set(4, QStringLiteral("3"));
    // row 2 is set to row 1's field, as a user's pick in its list does
    c.Filtro(2)->setListIndex(1);
    emit c.Filtro(2)->Click();
    const QStringList esperado{"nANTRAB", "dANFECA", "vANVIGENTE", "nMNTURNO", "sANNOM"};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(c.codigoFila(i), esperado[i - 1]) << i;
    EXPECT_EQ(c.Filtro_Get(QStringLiteral("NFECA")), QStringLiteral("010124")); // values moved with their rows
    EXPECT_EQ(c.Filtro_Get(QStringLiteral("NVIGENTE")), QStringLiteral("3"));
    EXPECT_EQ(c.codigoFila(ctlSeleccion::kFilas), QString());
}

TEST(CtlSeleccion, OrderKeysAndTheirSettingsText)
{
    struct Caso {
        bool departamental;
        const char* orden;
        const char* previo;
        const char* esperado;
    };
    const Caso casos[] = {
        // departmental ascending, then name descending
        {true, "1|1|3|1|1|-1|0|-1", "SELECT X", "SELECT X ORDER BY  NNOMI, NCCTO, NDEP,NNOM DESC, NTRAB"},
        {true, "1|1|1|1|1|0|-1|-1", "SELECT X", "SELECT X ORDER BY  NNOMI DESC, NCCTO DESC, NDEP DESC, NTRAB"},
        // name, then the number already there: no second NTRAB
        {false, "1|2|2|1|1|-1|-1|-1", "SELECT X ORDER BY A", "SELECT X ORDER BY A, NNOM,NTRAB"},
        // a level repeated is not added again
        {false, "1|3|4|1|1|0|-1|-1", "SELECT X", "SELECT X ORDER BY NTURNO DESC, NTRAB"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.orden);
        ctlSeleccion c;
        c.setReporte_OrdenDepartamental(k.departamental);
        seleccionConfigurar(c);
        c.Orden_Read(QString::fromLatin1(k.orden));
        EXPECT_EQ(c.Orden_Save(), QString::fromLatin1(k.orden));
        QString sql = QString::fromLatin1(k.previo);
        c.swMakeSql_Orden(sql);
        EXPECT_EQ(sql, QString::fromLatin1(k.esperado));
    }
}

TEST(CtlSeleccion, ReadingOrderTextSetsBoxesAndPageBreak)
{
    ctlSeleccion c;
    c.setReporte_OrdenDepartamental(true);
    seleccionConfigurar(c);
    c.Orden_Read(QStringLiteral("2|1|1|1|2|0|-1|-1"));
    EXPECT_TRUE(c.SWDESGLOSE());
    EXPECT_TRUE(c.swOrdenDepartamental());
    EXPECT_FALSE(c.Orden2(1)->Value());
    EXPECT_TRUE(c.Orden2(4)->Value());
    EXPECT_TRUE(c.Orden2(2)->Value() && c.Orden2(3)->Value());
    EXPECT_EQ(c.swSaltoPaginaPor(), 2);
    int pos = 0;
    QString texto;
    c.swOrdenIndex(2, pos, texto);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(texto, QStringLiteral("Ninguno"));
    pos = 9;
    c.swOrdenIndex(4, pos, texto);
    EXPECT_EQ(pos, 9);
    c.Orden_Read(QString()); // nothing to restore
    EXPECT_TRUE(c.SWDESGLOSE());
    // another first key disables the page break; without departmental order it is hidden
    c.Orden_Read(QStringLiteral("1|2|1|1|2|-1|-1|-1"));
    EXPECT_EQ(c.swSaltoPaginaPor(), 0);
    ctlSeleccion s;
    seleccionConfigurar(s);
    EXPECT_EQ(s.swSaltoPaginaPor(), 0);
    EXPECT_FALSE(s.swOrdenDepartamental() && s.Orden(1)->List(1) == QStringLiteral("Departamental"));
    s.Orden_Read(QStringLiteral("1|2|1|3|1|-1|-1|-1"));
    s.SugerirOrden();
    EXPECT_EQ(s.Orden_Save(), QStringLiteral("1|1|1|1|1|-1|-1|-1"));
}

TEST(CtlSeleccion, GroupTotalsCloseOnKeyChanges)
{
    struct Evento {
        QString clave;
        int nivel;
        double lineas;
        bool operator==(const Evento&) const = default;
    };
    const auto correr = [](bool porNivel) {
        ctlSeleccion c;
        c.setReporte_OrdenDepartamental(true);
        seleccionConfigurar(c);
        if (!porNivel) c.Orden_Read(QStringLiteral("1|2|1|1|1|-1|-1|-1"));
        QList<Evento> ev;
        QObject::connect(&c, &ctlSeleccion::TOTALES, [&ev](const QString& s, int n, const ctlSeleccion::Matriz& m) {
            ev.append({s, n, m[0][n]});
        });
        c.Totales_Incializa();
        for (const char* k : {"1 10 3", "1 10 3", "1 10 4", "1 12 1"}) c.Totales_Acumula(QString::fromLatin1(k), {1, 2.5});
        c.Totales_ImprimeGranTotal();
        EXPECT_EQ(c.totales()[1][0], 10.0);
        return ev;
    };
    EXPECT_EQ(correr(true), (QList<Evento>{{"1 10 3", 3, 2},
                                           {"1 10 4", 3, 1},
                                           {"1 10 4", 2, 3},
                                           {"1 12 1", 2, 1},
                                           {"1 12 1", 0, 4}}));
    EXPECT_EQ(correr(false), (QList<Evento>{{"", 0, 4}}));
}

TEST(CtlSeleccion, LayoutKeepsControlsApartAndInside)
{
    // the rows near the bottom give way; nothing overlaps or leaves the control at any size
    for (const QSize& s : {QSize(800, 240), QSize(1000, 420), QSize(1300, 700)}) {
        ctlSeleccion c;
        c.setReporte_OrdenDepartamental(true);
        seleccionConfigurar(c);
        c.resize(s);
        c.show();
        QList<QWidget*> hijos;
        for (QObject* o : c.children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isHidden()) hijos << w;
        for (QWidget* a : hijos) {
            EXPECT_TRUE(c.rect().contains(a->geometry())) << a->objectName().toStdString() << " at " << s.width() << "x" << s.height();
            for (QWidget* b : hijos) {
                if (a < b) {
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << a->objectName().toStdString() << " / " << b->objectName().toStdString();
                }
            }
        }
        int visibles = 0;
        for (int i = 1; i <= ctlSeleccion::kFilas; ++i) visibles += c.filaVisible(i);
        EXPECT_GT(visibles, 0);
        EXPECT_EQ(visibles < ctlSeleccion::kFilas, s.height() < 400) << visibles; // fifteen rows take about 300 pixels
    }
}
