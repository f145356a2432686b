/*
 * Edits one position: key, description, weekly rest days, two rest-day options and the shifts it
 * may work. The constructor fills the shift list once, and then nBarra1_Leer turns the stored
 * "S"/"N" texts into ticks for each record. nBarra1_Grabar turns the ticks back into texts and
 * executes the statement itself. In both texts the place of a letter says which day or shift it
 * belongs to. Two flags keep the window honest about changes: m_cargando mutes the list while code
 * fills it, and m_diasModificados tells whether the days need writing.
 */
#include "personnel/VA_CATPUESTOS.h"

#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/DiasSemana.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>
#include <QListWidget>

namespace kv::personnel {

namespace {
const QString kPueModulo = QStringLiteral("VA_CATPUESTOS");
}

VA_CATPUESTOS::VA_CATPUESTOS(QWidget* parent) : QWidget(parent)
{
    setObjectName(kPueModulo);
    setWindowTitle(QStringLiteral("Catálogo de puestos"));
    resize(ui::px(7800), ui::px(6600));
    ui::Constructor b(this);

    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->move(ui::px(120), ui::px(60));
    auto* marco = b.marco(this, {"", "Catálogo de puestos", 120, 720, 7500, 1200, frCaptionLine});
    nText1[0] = b.texto(marco, {"nText1_0", nText::GetId, "Clave:", 1300, 240, 360, 2100, 2, "CVEID"});
    nText1[0]->setCatalogo(QStringLiteral("PUESTOS"));
    nText1[0]->setEditPermiteCero(false);
    slblAlta = b.etiqueta(marco, {"slblAlta", "ALTA: Registro nuevo", 3600, 390, 3000});
    slblAlta->hide();
    nText1[1] = b.texto(marco, {"nText1_1", nText::Alfabetico, "Descripción:", 1300, 240, 720, 5600, 25, "ISHDESC"});

    nFrame3 = b.marco(this, {"nFrame3", "Turnos", 120, 2040, 7500, 4300});
    lstTurnos = new QListWidget(nFrame3);
    lstTurnos->setObjectName(QStringLiteral("lstTurnos"));
    lstTurnos->setGeometry(ui::px(120), ui::px(300), ui::px(3600), ui::px(3400));
    b.etiqueta(nFrame3, {"", "Días no laborables.", 4000, 300, 3000});
    // Box i stands for letter i of PDIADESC. The boxes have no column of their own, so a click
    // must record by hand that the days changed and that the bar has something to save.
    for (int i = 0; i < 7; ++i) {
        sChkDia[i] = b.casilla(nFrame3, {QStringLiteral("sChkDia_%1").arg(i), kv::diasSemana()[i], 4000, 600 + 300 * i, 3300});
        connect(sChkDia[i], &nCheck::Click, this, [this] {
            m_diasModificados = true;
            nBarra1->setModificado(true);
        });
    }
    nChkDiaDescVar = b.casilla(nFrame3, {"nChkDiaDescVar", "Día de descanso variable", 4000, 2800, 3300});
    nCheck1 = b.casilla(nFrame3, {"nCheck1", "Día de descanso flotante", 4000, 3100, 3300});
    b.terminar();

    // A variable and a floating rest day exclude each other.
    connect(nChkDiaDescVar, &nCheck::Click, this, [this] {
        // Runs whether the box was ticked or cleared, so both can be empty but a click never
        // leaves both ticked. m_diasModificados isn't touched because these two options are
        // written at every save.
        nCheck1->setValue(false);
        nBarra1->setModificado(true);
    });
    connect(nCheck1, &nCheck::Click, this, [this] {
        nChkDiaDescVar->setValue(false);
        nBarra1->setModificado(true);
    });
    connect(lstTurnos, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        // itemChanged is also emitted when code sets a check state. Without this test, loading a
        // record would mark it as modified.
        if (!m_cargando) nBarra1->setModificado(true);
    });

    const bool puede = Usuario().Permiso(1);
    nBarra1->EnableMODIFICAR(puede);
    nText1[0]->setEditCatalogoNuevos(puede);

    // The items must exist before the bar reads a record, because nBarra1_Leer ticks existing
    // items and adds none.
    llenarTurnos();
    // With any other setting the frame is hidden, but its controls are still loaded and saved with
    // the record.
    nFrame3->setVisible(ConfigEmpresa().TURNO_POR.trimmed().toUpper() == QLatin1String("P"));

    connect(nBarra1, &nBarra::Leer, this, &VA_CATPUESTOS::nBarra1_Leer);
    connect(nBarra1, &nBarra::Grabar, this, &VA_CATPUESTOS::nBarra1_Grabar);
    connect(nBarra1, &nBarra::Imprimir, this, &VA_CATPUESTOS::nBarra1_Imprimir);
    nBarra1->setAdoTabla(QStringLiteral("PUESTOS"));
}

void VA_CATPUESTOS::llenarTurnos()
{
    // Only the shift keys PTURNOS has a place for are offered; the key travels with the item.
    const QString sql = QStringLiteral("SELECT Clave, Nombre FROM [CATALOGO TURNOS] WHERE Clave BETWEEN 1 AND ? ORDER BY CLAVE");
    nRecordset rs;
    for (;;) {
        rs = kv::cnn().open(sql, {kTurnos});
        if (rs.ok()) break;
        if (ManejaError(kPueModulo, QStringLiteral("Form_Load"), sql) != kv::vbRetry) return;
    }
    // Each item is created inside the list and then changed, which makes the list emit
    // itemChanged.
    m_cargando = true;
    for (; !rs.eof(); rs.moveNext()) {
        const int clave = int(rs.toLong(QStringLiteral("Clave")));
        auto* it = new QListWidgetItem(QString::number(clave) + QStringLiteral("  ") + rs.text(QStringLiteral("Nombre")), lstTurnos);
        it->setData(Qt::UserRole, clave);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // A list item shows its check box once a check state has been set, so this line is needed
        // even for an unticked start.
        it->setCheckState(Qt::Unchecked);
    }
    m_cargando = false;
}

QListWidgetItem* VA_CATPUESTOS::turno(int clave) const
{
    // Searches by the key kept with the item, because the row number differs from the key as soon
    // as the catalogue skips a number.
    for (int i = 0; i < lstTurnos->count(); ++i)
        if (lstTurnos->item(i)->data(Qt::UserRole).toInt() == clave) return lstTurnos->item(i);
    return nullptr;
}

void VA_CATPUESTOS::nBarra1_Leer(nRecordset& rs, int& esUpdate)
{
    if (esUpdate == sqlInsert) {
        slblAlta->show();
        return;
    }
    slblAlta->hide();
    const QString dias = rs.text(QStringLiteral("PDIADESC"));
    for (int i = 0; i < 7; ++i) {
        // mid returns an empty text past the end, so a short or empty PDIADESC leaves the
        // remaining days unticked.
        sChkDia[i]->setValue(dias.mid(i, 1).toUpper() == QLatin1String("S"));
        sChkDia[i]->setModificado(false);
    }
    m_diasModificados = false;
    nChkDiaDescVar->setValue(rs.toBool(QStringLiteral("PDESCVARIABLE")));
    nCheck1->setValue(rs.toBool(QStringLiteral("PDESCFLOTANTE")));
    const QString turnos = rs.text(QStringLiteral("PTURNOS"));
    m_cargando = true;
    for (int i = 0; i < lstTurnos->count(); ++i) {
        QListWidgetItem* it = lstTurnos->item(i);
        const int clave = it->data(Qt::UserRole).toInt();
        // Shift key 3 reads the letter at index 2. The list query admits keys from 1 up, so the
        // index can't be negative.
        it->setCheckState(turnos.mid(clave - 1, 1).toUpper() == QLatin1String("S") ? Qt::Checked : Qt::Unchecked);
    }
    if (lstTurnos->count() > 0) lstTurnos->setCurrentRow(0);
    m_cargando = false;
}

void VA_CATPUESTOS::nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel)
{
    ssql.clear();
    tSqlMake m;
    // The bar's mode is passed straight on, so the same lines build the insert and the update.
    m.Inicializa(QStringLiteral("CATALOGO PUESTOS"), esUpdate);
    m.AddKey(nText1[0]);
    m.Add(nText1[1]);
    m.Add(QStringLiteral("PDESCVARIABLE"), nChkDiaDescVar->Value(), true, tSqlMake::Boolean);
    m.Add(QStringLiteral("PDESCFLOTANTE"), nCheck1->Value(), true, tSqlMake::Boolean);
    QString dias;
    for (nCheck* c : sChkDia) dias += c->Value() ? QLatin1Char('S') : QLatin1Char('N');
    // An update writes the days only after a click on one of them, while a new record gets all
    // seven letters.
    m.Add(QStringLiteral("PDIADESC"), dias, m_diasModificados || esUpdate != sqlUpdate);
    // Starts from 99 letters "N" and raises the ticked ones. With shifts 1 and 3 ticked the text
    // is "SNS" followed by 96 "N", so its length is the same for every position.
    QString turnos(kTurnos, QLatin1Char('N'));
    for (int i = 0; i < lstTurnos->count(); ++i) {
        const QListWidgetItem* it = lstTurnos->item(i);
        const int clave = it->data(Qt::UserRole).toInt();
        if (clave >= 1 && clave <= kTurnos && it->checkState() == Qt::Checked) turnos[clave - 1] = QLatin1Char('S');
    }
    m.Add(QStringLiteral("PTURNOS"), turnos);
    // Setting cancel reports the failure to the bar. The change flags stay as they were, so a
    // second attempt still includes the days.
    if (m.Execute() < 0) {
        cancel = true;
        return;
    }
    m_diasModificados = false;
    for (nCheck* c : sChkDia) c->setModificado(false);
}

void VA_CATPUESTOS::nBarra1_Imprimir()
{
    Reporte();
}

void VA_CATPUESTOS::Reporte()
{
    const QString sql = QStringLiteral("select  * from [CATALOGO PUESTOS] order by CVEID");
    nRecordset rs;
    for (;;) {
        rs = kv::cnn().open(sql);
        if (rs.ok()) break;
        // Only a retry reopens the query. Other answers leave before the report is started.
        if (ManejaError(kPueModulo, QStringLiteral("Reporte"), sql) != kv::vbRetry) return;
    }
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Reporte de Puestos"));
    // Pads the heading with blanks to 66 characters.
    p.AgregaEncabezado(QStringLiteral("clave     Descripción").leftJustified(66));
    for (; !rs.eof(); rs.moveNext()) {
        // Stops the rows, and TerminaReporte still runs.
        if (p.Cancelado()) break;
        p.ImprimeFormato(QStringLiteral("  ###     \\                                                      \\"),
                         rs.toLong(QStringLiteral("CVEID")), rs.text(QStringLiteral("ISHDESC")));
    }
    p.TerminaReporte();
}

void VA_CATPUESTOS::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::personnel
