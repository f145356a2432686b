/*
 * Copies a database table to a comma-separated file or loads one from such a file, with one tab
 * for each direction. Choosing a table proposes a file path and shows the options that table has;
 * the buttons then collect the choices and hand them to ExportaTabla, Exp_Empleados2003 or
 * ImportaTexto. Those report back through callbacks that move the progress bars and let pending
 * events run, so the window stays usable. For that reason m_ocupado blocks a second job, and a
 * close during a job becomes a stop request that is completed when the job returns.
 */
#include "maintenance/UT_IMPORTAR.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/mEngine.h"
#include "core/ui/Constructor.h"
#include "maintenance/Empleados2003.h"
#include "maintenance/MotorBases.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

using kv::maintenance::ImportaTexto;

namespace {

// Month names by month number minus 1.
const char* const kImpMeses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre", "Octubre",
                                 "Noviembre", "Diciembre"};

// The tables a user may copy: the database's own, without the system's and the session tables.
QStringList imp_tablas(nConnection& c)
{
    // Names are compared in upper case, so the exclusions hold however the database spells them. A
    // table known to the schema catalogue is listed with the catalogue's spelling, any other with
    // its own.
    QStringList out;
    for (const QString& t : kv::maintenance::tablasDe(c)) {
        const QString m = t.toUpper();
        if (m.startsWith(QLatin1String("MSYS")) || m.startsWith(QLatin1String("SYS")) || m == QLatin1String("USUARIOS")
            || m == QLatin1String("LOCKS"))
            continue;
        const kv::schema::Table* def = kv::schema::catalogue().find(t);
        out << (def ? def->name : t);
    }
    return out;
}

} // namespace

UT_IMPORTAR::UT_IMPORTAR(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UT_IMPORTAR"));
    setWindowTitle(QStringLiteral("Importación/Exportación"));
    ui::Constructor b(this);
    nTabStrip1 = b.pestanas(this, QStringLiteral("nTabStrip1"), 0, 0, 0, 0, {QStringLiteral("Exportación"), QStringLiteral("Importación")});
    nFrame1[0] = b.pagina(nTabStrip1, 1, QStringLiteral("nFrame1(0)"));
    nFrame1[1] = b.pagina(nTabStrip1, 2, QStringLiteral("nFrame1(1)"));
    connect(nTabStrip1, &nTabStrip::ResizeEvent, nTabStrip1, &nTabStrip::Resize);
    // Puts the cursor on the first field of the chosen tab, its table list.
    connect(nTabStrip1, &nTabStrip::Click, this, [this] { (nTabStrip1->TabSelected() == 1 ? cExport0 : cImport[0])->setFocus(); });
    // The pages follow the strip's client area: the strip holds the room the taller page needs.
    nTabStrip1->setMinimumSize(560, 380);
    // Both pages take their labels from here; the index goes into the object name and matches the
    // position in Label1.
    auto etiqueta = [&b](QWidget* pagina, int i) {
        return b.etiqueta(pagina, {QStringLiteral("Label1(%1)").arg(i), QString(), 0, 0, 4000});
    };

    // ---- "Exportación"
    QWidget* ex = nFrame1[0];
    cExport0 = b.texto(ex, {"cExport(0)", nText::ComboList, "Tabla a exportar", 1700, 0, 0, 5200});
    tExport = b.texto(ex, {"tExport", nText::ArchivoGrabar, "Archivo de salida", 1700, 0, 0, 5200});
    tExport->setDialogFilter(QStringLiteral("Archivo delimitado por comas (*.csv)|*.csv"));
    tExport->setDialogDefaultExt(QStringLiteral("csv"));
    Frame3 = b.marco(ex, {"Frame3", "Filtrar por:", 0, 0, 0, 0, frCaptionLine});
    {
        auto* fl = new QHBoxLayout(Frame3);
        fl->setContentsMargins(8, 26, 8, 8);
        const char* captions[] = {"Año", "Mes", "Nómina"};
        for (int i = 0; i < 3; ++i) {
            Combo4[size_t(i)] = b.texto(Frame3, {QStringLiteral("Combo4(%1)").arg(i), nText::ComboList, QString::fromUtf8(captions[i]), 700,
                                                 0, 0, 2200});
            fl->addWidget(Combo4[size_t(i)]);
        }
    }
    Label1[3] = etiqueta(ex, 3);
    Label1[2] = etiqueta(ex, 2);
    pb1 = new QProgressBar(ex);
    pb1->setObjectName(QStringLiteral("pb1"));
    pb1->setTextVisible(false);
    Command3[1] = b.boton(ex, {"Command3(1)", "Exportar"});
    Salir[1] = b.boton(ex, {"Salir(1)", "&Salir"});
    {
        auto* l = new QVBoxLayout(ex);
        l->setContentsMargins(12, 12, 12, 12);
        l->addWidget(cExport0);
        l->addWidget(Label1[3]);
        l->addWidget(tExport);
        l->addWidget(Frame3);
        l->addStretch(1);
        l->addWidget(Label1[2]);
        l->addWidget(pb1);
        auto* botones = new QHBoxLayout;
        botones->addStretch(1);
        botones->addWidget(Command3[1]);
        botones->addWidget(Salir[1]);
        l->addLayout(botones);
    }

    // ---- "Importación"
    QWidget* im = nFrame1[1];
    const char* captions[] = {"Tabla a importar", "Formato de entrada", "Acción"};
    for (int i = 0; i < 3; ++i)
        cImport[size_t(i)] = b.texto(im, {QStringLiteral("cImport(%1)").arg(i), nText::ComboList, QString::fromUtf8(captions[i]), 1700, 0, 0, 5200});
    tImport = b.texto(im, {"tImport", nText::ArchivoLeer, "Archivo de entrada", 1700, 0, 0, 5200});
    tImport->setDialogFilter(QStringLiteral("Archivo delimitado por comas (*.csv)|*.csv"));
    tImport->setDialogDefaultExt(QStringLiteral("csv"));
    Check1 = b.casilla(im, {"Check1", "Ignorar duplicados"});
    Frame1 = b.marco(im, {"Frame1", "Prenómina industrial", 0, 0, 0, 0, frCaptionLine});
    nCheck1 = b.casilla(Frame1, {"nCheck1", "Recalcular días en base al importe"});
    {
        auto* fl = new QVBoxLayout(Frame1);
        fl->setContentsMargins(8, 26, 8, 8);
        fl->addWidget(nCheck1);
    }
    Label1[0] = etiqueta(im, 0);
    Label1[4] = etiqueta(im, 4);
    Pb2 = new QProgressBar(im);
    Pb2->setObjectName(QStringLiteral("Pb2"));
    Pb2->setTextVisible(false);
    Command3[0] = b.boton(im, {"Command3(0)", "Importar"});
    Salir[0] = b.boton(im, {"Salir(0)", "&Salir"});
    {
        auto* l = new QVBoxLayout(im);
        l->setContentsMargins(12, 12, 12, 12);
        for (nText* t : cImport) l->addWidget(t);
        l->addWidget(tImport);
        l->addWidget(Label1[0]);
        l->addWidget(Check1);
        l->addWidget(Frame1);
        l->addStretch(1);
        l->addWidget(Label1[4]);
        l->addWidget(Pb2);
        auto* botones = new QHBoxLayout;
        botones->addStretch(1);
        botones->addWidget(Command3[0]);
        botones->addWidget(Salir[0]);
        l->addLayout(botones);
    }
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(nTabStrip1, 1);
    b.terminar();
    nTabStrip1->FormLoad();

    // The lists are still empty at this point; llenaListas fills them last and calls the three
    // handlers itself.
    connect(cExport0, &nText::Click, this, &UT_IMPORTAR::eligeExportacion);
    connect(cImport[0], &nText::Click, this, &UT_IMPORTAR::eligeImportacion);
    connect(cImport[2], &nText::Click, this, &UT_IMPORTAR::eligeAccion);
    connect(Command3[0], &nButton::Click, this, [this] { ImportarCvs(); });
    connect(Command3[1], &nButton::Click, this, [this] { Exportar(); });
    // Both exit buttons raise the stop flags before asking to close. If a job is running,
    // closeEvent refuses and leaves the close pending; otherwise the window closes at once.
    // m_importa is null unless an import is in progress.
    for (nButton* s : Salir)
        connect(s, &nButton::Click, this, [this] {
            m_parar = true;
            if (m_importa) m_importa->parar() = true;
            close();
        });
    llenaListas();
}

// Rebuilds the lists from scratch and selects the first item of each. Without a company
// connection, the table lists get no tables and the export list holds just the employee item.
void UT_IMPORTAR::llenaListas()
{
    for (nText* t : {cExport0, cImport[0], cImport[1], cImport[2], Combo4[0], Combo4[1], Combo4[2]}) t->Clear();
    cImport[2]->AddItem(QStringLiteral("Borrar anterior"), 1, 1);
    cImport[2]->AddItem(QStringLiteral("Agregar datos"), 2, 2);
    cImport[2]->AddItem(QStringLiteral("Actualizar datos"), 3, 3);
    int n = 0;
    if (kv::hasCompanyConnection()) {
        for (const QString& t : imp_tablas(kv::cnn())) {
            ++n;
            cImport[0]->AddItem(t, n, t);
            cExport0->AddItem(t, n, t);
        }
    }
    // This item is not a table: its data "E" makes eligeExportacion and Exportar treat it apart.
    // It takes the number after the last table.
    cExport0->AddItem(itemEmpleados2003(), n + 1, QStringLiteral("E"));
    cImport[1]->AddItem(QStringLiteral("Archivo delimitado por comas (*.csv)"), 1, 1);
    Combo4[0]->AddItem(QStringLiteral("Todos"), 0, 0);
    Combo4[1]->AddItem(QStringLiteral("Todos"), 0, 0);
    for (int m = 1; m <= 12; ++m) Combo4[1]->AddItem(QString::fromUtf8(kImpMeses[m - 1]), m, m);
    Combo4[2]->AddItem(QStringLiteral("Todos"), 0, 0);
    for (nText* t : {cExport0, cImport[0], cImport[1], cImport[2], Combo4[0], Combo4[1], Combo4[2]}) t->setListIndex(1);
    // Called directly so that captions, paths and optional frames match the new selections without
    // depending on setListIndex to raise Click.
    eligeExportacion();
    eligeImportacion();
    eligeAccion();
}

QString UT_IMPORTAR::rutaDe(const QString& item) const
{
    // The company's folder (the data folder for a server company); the file name in lower case.
    QString carpeta = kv::dataFolder();
    // A SQLite company is a file, so its exports go beside it; any other provider has no local
    // folder of its own and uses the data folder.
    if (kv::hasCompanyConnection() && kv::cnn().provider() == nProviderSqlite) carpeta = QFileInfo(kv::cnn().databaseName()).absolutePath();
    // Only the file name is lowered, not the folder: the item FALTAS gives faltas.csv.
    return QDir(carpeta).filePath((item + QStringLiteral(".csv")).toLower());
}

// Refreshes the row count, the proposed output file and the filter frame for the chosen item. The
// path is replaced at each choice, even if the user had typed another.
void UT_IMPORTAR::eligeExportacion()
{
    const int i = cExport0->ListIndex();
    if (i < 1) return;
    const QString dato = cExport0->ItemData(i).toString();
    // The employee item has no table of its own name, so its count comes from the employee
    // catalogue.
    const QString tabla = dato == QLatin1String("E") ? QStringLiteral("Catalogo empleados") : dato;
    const long filas = kv::hasCompanyConnection() ? Sql::SqlCount(tabla) : 0;
    Label1[3]->setCaption(QStringLiteral("Registros: ") + QString::number(filas)); // the table's rows, named
    tExport->setText(rutaDe(cExport0->List(i)));
    Frame3->setVisible(dato.compare(QLatin1String("HISTORICO DE NOMINAS"), Qt::CaseInsensitive) == 0);
}

void UT_IMPORTAR::eligeImportacion()
{
    const int i = cImport[0]->ListIndex();
    if (i < 1) return;
    tImport->setText(rutaDe(cImport[0]->List(i)));
    // The recalculation option belongs to this one table; ImportarCvs ignores the box while the
    // frame is hidden.
    Frame1->setVisible(cImport[0]->ItemData(i).toString().compare(QLatin1String("PRENOMINA INDUSTRIAL"), Qt::CaseInsensitive) == 0);
}

// The same check box serves two meanings: with "Actualizar datos", at position 3, it adds new
// records, and with the other two it skips duplicates. Its value is left as it was when the
// caption changes.
void UT_IMPORTAR::eligeAccion()
{
    const bool actualizar = cImport[2]->ListIndex() == 3;
    Check1->setCaption(actualizar ? QStringLiteral("Agregar registros nuevos") : QStringLiteral("Ignorar duplicados"));
}

// Returns an untouched result when a job is already running, there is no company connection or no
// table is chosen. Otherwise it runs the import to its end and returns its result, even if the
// window has been destroyed meanwhile.
ImportaTexto::Resultado UT_IMPORTAR::ImportarCvs()
{
    ImportaTexto::Resultado r;
    if (m_ocupado || !kv::hasCompanyConnection() || cImport[0]->ListIndex() < 1) return r;
    ImportaTexto importa(kv::cnn());
    ImportaTexto::Opciones op;
    op.tabla = cImport[0]->ItemData(cImport[0]->ListIndex()).toString();
    op.archivo = tImport->Text().toString().trimmed();
    // List positions 1 to 3 become the action values 0 to 2: "Agregar datos" at position 2 gives
    // 1. The bound keeps the cast inside that range.
    op.accion = ImportaTexto::Accion(qBound(0, cImport[2]->ListIndex() - 1, 2));
    op.ignorar = Check1->Value();
    // isHidden tells whether the frame itself was hidden for this table; isVisible would also be
    // false whenever the import tab is not the one on screen.
    op.recalcular = !Frame1->isHidden() && nCheck1->Value();
    const QPointer<UT_IMPORTAR> self(this);
    // Lets clicks on "Salir" and close requests arrive during the import.
    op.eventos = [] { QCoreApplication::processEvents(); };
    op.avance = [this, self](long leidas, long total) {
        if (!self) return;
        // The file's data lines, told once the import has read it.
        if (leidas == 0) Label1[0]->setCaption(QStringLiteral("Registros: ") + QString::number(qMax(0L, total - 1)));
        // A QProgressBar whose maximum is 0 shows an endless busy animation, hence the minimum of
        // 1; the value is held to the total.
        Pb2->setMaximum(int(qMax<long>(total, 1)));
        Pb2->setValue(int(qMin(leidas, total)));
        if (leidas % 101 == 0) QCoreApplication::processEvents();
    };
    op.importados = [this, self](long n) {
        if (self) Label1[4]->setCaption(QStringLiteral("Importados: ") + QString::number(n));
    };
    m_ocupado = true;
    // Points to a local object so that closeEvent and "Salir" can stop it; it must be cleared
    // before this method returns to a living window.
    m_importa = &importa;
    Label1[0]->setCaption(QString());
    Label1[4]->setCaption(QString());
    r = importa.Importar(op);
    // If the window was destroyed during the import, the members no longer exist and only the
    // local result may be used.
    if (!self) return r;
    m_importa = nullptr;
    m_ocupado = false;
    Pb2->setValue(0);
    Label1[0]->setCaption(QString());
    // A close put off by closeEvent is made now, after m_ocupado is down; earlier it would be
    // refused again.
    if (m_cerrar) close();
    return r;
}

// Exports the chosen item and tells whether it succeeded. It shares m_ocupado with the import, so
// the two cannot overlap.
bool UT_IMPORTAR::Exportar()
{
    if (m_ocupado || !kv::hasCompanyConnection() || cExport0->ListIndex() < 1) return false;
    const QString dato = cExport0->ItemData(cExport0->ListIndex()).toString();
    const QString archivo = tExport->Text().toString().trimmed();
    const QPointer<UT_IMPORTAR> self(this);
    // Clears a stop left from an earlier job, which would otherwise end this one at once.
    m_parar = false;
    m_ocupado = true;
    // Used by both kinds of export. Processing events here is what lets a stop request reach
    // m_parar while rows are being written.
    auto avance = [this, self](long hechos, long total) {
        if (!self) return;
        pb1->setMaximum(int(qMax<long>(total, 1)));
        pb1->setValue(int(qMin(hechos, total)));
        Label1[2]->setCaption(QStringLiteral("Exportados: ") + QString::number(hechos));
        QCoreApplication::processEvents();
    };
    bool ok = false;
    if (dato == QLatin1String("E")) {
        ok = kv::maintenance::Exp_Empleados2003(kv::cnn(), archivo, avance, &m_parar).ok;
    } else {
        kv::maintenance::OpcionesExporta op;
        if (Frame3->isVisible()) op.mes = Combo4[1]->ListIndex() - 1;
        op.cancelar = &m_parar;
        op.avance = avance;
        const kv::maintenance::ResultadoExporta r = kv::maintenance::ExportaTabla(kv::cnn(), dato, archivo, op);
        ok = r.ok;
        // The last progress call may fall short of the final count, so the caption takes the
        // number from the result.
        if (self && r.ok) Label1[2]->setCaption(QStringLiteral("Exportados: ") + QString::number(r.exportados));
    }
    if (!self) return ok;
    m_ocupado = false;
    pb1->setValue(0);
    if (ok && dato != QLatin1String("E")) Label1[3]->setCaption(QString());
    if (m_cerrar) close();
    return ok;
}

void UT_IMPORTAR::closeEvent(QCloseEvent* e)
{
    if (m_ocupado) {
        // The run sees the stop flag and ends; the window closes after it.
        m_parar = true;
        // An import is stopped through its own flag; an export watches m_parar, raised above.
        if (m_importa) m_importa->parar() = true;
        m_cerrar = true;
        e->ignore();
        return;
    }
    // Reached only with no job running, so no callback can still be using the controls.
    e->accept();
    mEngine::Terminar(this);
}
