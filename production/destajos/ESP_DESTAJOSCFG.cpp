/*
 * Maintains the piecework configuration rows with their ranges, and two company settings on a
 * second tab. Refill reads the rows and writes both their readable texts and their raw codes into
 * the list, the codes in columns of zero width. Selecting, deleting and changing a row all work
 * from those cells instead of reading the database again. Adding or changing goes through
 * ESP_DESTAJOSCGFALTA::Doit, which edits a copy of the row and reports only whether it was saved;
 * the list is then read anew.
 */
#include "production/destajos/ESP_DESTAJOSCFG.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/tCacheCCostos.h"
#include "core/tConfigEmpresa.h"
#include "core/mEngine.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>

namespace dj = kv::production::destajos;

namespace {
const QString kCfgModulo = QStringLiteral("VAR_DESTAJOS CFG");

// VALOR of a company setting row; null when the row is missing.
QVariant destajoCatadic(int n)
{
    // The key is built from n, so 1 reads CATADIC1. A failed query gives null as well, and callers
    // treat null and blank text differently.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT VALOR FROM [CONFIGURACION DE EMPRESA] WHERE ID = ?"),
                                   {QStringLiteral("CATADIC%1").arg(n)}, kv::sql::Donde(kCfgModulo, QStringLiteral("Refill")));
    if (!rs.ok() || rs.eof()) return QVariant();
    return rs.text(QStringLiteral("VALOR"));
}

// Number of digits in the cost centre and department parts of the account format, used to pad both
// codes. The fallback "99 99" gives 2 and 2.
std::pair<int, int> destajoDigitos()
{
    QString f = ConfigEmpresa().CCDP_FMTO.trimmed();
    if (f.isEmpty()) f = QStringLiteral("99 99");
    return {RutinasAsistencia::GetCuenta(f, 1).trimmed().size(), RutinasAsistencia::GetCuenta(f, 2).trimmed().size()};
}

// Holds the function that setAlMostrar installs and Doit runs. It is returned by reference so that
// it can be replaced, and it starts empty, which Doit takes as "show the dialog normally".
std::function<void(ESP_DESTAJOSCGFALTA&)>& destajoAlMostrar()
{
    static std::function<void(ESP_DESTAJOSCGFALTA&)> f;
    return f;
}
} // namespace

// Builds both tabs, connects the signals and only then loads the data, so that the handlers are in
// place when the first values arrive.
ESP_DESTAJOSCFG::ESP_DESTAJOSCFG(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ESP_DESTAJOSCFG"));
    setWindowTitle(QStringLiteral("Configuración de destajos"));
    ui::Constructor b(this);
    nTabStrip1 = b.pestanas(this, QStringLiteral("nTabStrip1"), 120, 120, 11000, 6200,
                            {QStringLiteral("Captura"), QStringLiteral("Configuración")});
    nFrame* f1 = b.pagina(nTabStrip1, 1, QStringLiteral("Frame1"));
    nFrame* f2 = b.pagina(nTabStrip1, 2, QStringLiteral("Frame2"));
    connect(nTabStrip1, &nTabStrip::ResizeEvent, nTabStrip1, &nTabStrip::Resize);
    // The order has to match the Columna enum, which counts from 1: "Grupo" is 1, "Rangos" 15 and
    // "Id" 18. Zero-width columns carry codes for the code to read back, so a column added in the
    // middle needs the same place in the enum.
    const QList<ui::Columna> cols{{QStringLiteral("Grupo"), 100},    {QStringLiteral("Ccto-Dep"), 80}, {QStringLiteral("Descripción"), 250},
                                  {QStringLiteral("% Destajo"), 0},  {QStringLiteral("Cat."), 80},     {QStringLiteral("Disp2"), 80},
                                  {QStringLiteral("Puesto"), 60},    {QStringLiteral("GrupoId"), 0},   {QStringLiteral("IcctoId"), 0},
                                  {QStringLiteral("IdepId"), 0},     {QStringLiteral("%Destajo"), 0},  {QStringLiteral("Disp1Id"), 0},
                                  {QStringLiteral("Dosp2Id"), 0},    {QStringLiteral("PuestoId"), 0},  {QStringLiteral("Rangos"), 0},
                                  {QStringLiteral("Usuario"), 0},    {QStringLiteral("ModFecha"), 0},  {QStringLiteral("Id"), 0}};
    nGrid5 = b.rejilla(f1, QStringLiteral("nGrid5"), 100, 100, 10500, 3300, cols);
    // The list is changed only through the dialog and through deletion, which stays allowed here
    // and arrives at nGrid5_Delete.
    nGrid5->setAllowEdit(false);
    nGrid5->setAllowInsert(false);
    nGrid5->setAllowSort(false);
    nGrid1 = b.rejilla(f1, QStringLiteral("nGrid1"), 100, 3500, 4500, 1800,
                       {{QStringLiteral("De"), 80, 1}, {QStringLiteral("A"), 80, 1}, {QStringLiteral("Valor"), 80, 1}});
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nGrid1->setAllowSort(false);
    nButton1[0] = b.boton(f1, {"nButton1", "Agregar", 4800, 3500, 1400, 360});
    nButton1[1] = b.boton(f1, {"nButton1", "Modificar", 4800, 3950, 1400, 360});
    nButton1[0]->setProperty("Index", 0);
    nButton1[1]->setProperty("Index", 1);
    nLabel1 = b.etiqueta(f1, {"nLabel1", "Usuario:", 6400, 3550, 800});
    lblUsuario = b.etiqueta(f1, {"lblUsuario", "", 7250, 3550, 3000});
    nText1 = b.texto(f2, {"nText1", nText::Catalogos, "Concepto", 2800, 200, 300, 4200, 3});
    nText1->setCatalogo(QStringLiteral("CONCEPTOS"));
    nLabel2 = b.etiqueta(f2, {"nLabel2", "", 4500, 300, 4000});
    nText2 = b.texto(f2, {"nText2", nText::Alfabetico, "Clase laboral p/sindicalizados", 2800, 200, 700, 4200, 20});
    nButton2 = b.boton(f2, {"nButton2", "Grabar", 200, 1200, 1300, 360});
    b.terminar();
    nTabStrip1->FormLoad();

    lblUsuario->setCaption(Usuario().NOMBRE);
    connect(nGrid5, &nGrid::Click, this, [this](long& r) { nGrid5_Click(r); });
    connect(nGrid5, &nGrid::Delete, this, &ESP_DESTAJOSCFG::nGrid5_Delete);
    // Index 0 adds a row, 1 changes the current one.
    connect(nButton1[0], &nButton::Click, this, [this] { nButton1_Click(0); });
    connect(nButton1[1], &nButton::Click, this, [this] { nButton1_Click(1); });
    connect(nButton2, &nButton::Click, this, &ESP_DESTAJOSCFG::nButton2_Click);
    connect(nText1, &nText::Descripcion, this, [this](QString& d) { nLabel2->setCaption(d); });
    // Digits and commas only: other keys are not typed at all.
    nText2->setEditFiltro(QStringLiteral("0123456789,"));
    // The key filter does not see pasted text, so the whole value is checked again: "1,3" passes,
    // "1 3" is refused, and an empty value passes because it has no character to refuse.
    connect(nText2, &nText::Validar, this, [](QVariant& v, bool& cancel) {
        // what was pasted too
        for (const QChar c : v.toString())
            if (!c.isDigit() && c != QLatin1Char(',')) cancel = true;
    });
    Refill();
    nText1->setText(dj::conceptoDestajo());
    nText2->setText(dj::clasesSindicalizados());
    // Setting the texts above counts as loading, not as editing, so the modified marks are cleared
    // last.
    nText1->setModificado(false);
    nText2->setModificado(false);
}

// Reads the configuration anew and rebuilds the whole list, so it serves equally after an
// addition, a change or a deletion. Cost centres are read once, before the loop, and then looked
// up for each row.
void ESP_DESTAJOSCFG::Refill()
{
    const auto [dc, dd] = destajoDigitos();
    tCacheCCostos cc;
    cc.Leer();
    const QVariant cat1 = destajoCatadic(1), cat2 = destajoCatadic(2);
    // The company's own name for the first additional field replaces "Cat."; without the setting
    // the heading stays.
    if (!cat1.isNull()) nGrid5->setColHeader(colCat, cat1.toString());
    QList<dj::Config> filas;
    dj::leerConfig(filas);
    nGrid5->setReDraw(false);
    nGrid5->Clear();
    // One line more than there are rows. The extra one has no id, which reads as 0, so
    // nGrid5_Delete refuses it and "Modificar" on it opens the dialog for a new row.
    nGrid5->setRows(filas.size() + 1);
    long r = 0;
    for (const dj::Config& c : filas) {
        ++r;
        nGrid5->setTextMatrix(r, colGrupo, c.grupo == 1 ? QStringLiteral("Sacrificio") : QStringLiteral("Corte"));
        nGrid5->setTextMatrix(r, colCcdp, RutinasAsistencia::PadCero(c.ccto, dc) + QLatin1Char(' ') + RutinasAsistencia::PadCero(c.dep, dd));
        // m_sNomCompleto belongs to the last centre found, so it is read only when Buscar
        // succeeds.
        nGrid5->setTextMatrix(r, colDescripcion, cc.Buscar(c.ccto, c.dep) ? cc.m_sNomCompleto : QString());
        // The text is chosen in steps: blank when the first additional field is not configured,
        // else the code, and in both cases the catalogue description if one exists. A code 3
        // without a catalogue row is shown as "3". The second field below shows only its code.
        QString c5 = cat1.toString().trimmed().isEmpty() ? QString() : QString::number(c.disp1);
        const QVariant d = kv::sql::escalar(QStringLiteral("SELECT DESCRIPCION FROM [CATALOGO DATOS ADICIONALES] WHERE CVETIPO = 1 AND CVEID = ?"),
                                            {qlonglong(c.disp1)}, kv::sql::Donde(kCfgModulo, QStringLiteral("Refill")));
        if (d.isValid() && !d.isNull()) c5 = d.toString();
        nGrid5->setTextMatrix(r, colCat, c5);
        nGrid5->setTextMatrix(r, colDisp2, cat2.toString().trimmed().isEmpty() ? QString() : QString::number(c.disp2));
        nGrid5->setTextMatrix(r, colPuesto, c.puesto);
        // From here on the plain codes, because the names and padded texts above cannot be turned
        // back into keys. nButton1_Click rebuilds the row from them.
        nGrid5->setTextMatrix(r, colGrupoId, c.grupo);
        nGrid5->setTextMatrix(r, colCctoId, c.ccto);
        nGrid5->setTextMatrix(r, colDepId, c.dep);
        nGrid5->setTextMatrix(r, colDisp1Id, c.disp1);
        nGrid5->setTextMatrix(r, colDisp2Id, c.disp2);
        nGrid5->setTextMatrix(r, colPuestoId, c.puesto);
        nGrid5->setTextMatrix(r, colRangos, c.rangos);
        nGrid5->setTextMatrix(r, colId, c.id);
    }
    nGrid5->setReDraw(true);
    nGrid5->Refresh();
    // The ranges below the list still belong to the earlier contents, so they are filled again for
    // the current row.
    nGrid5_Click(nGrid5->Row());
}

// Unpacks the ranges text of the given row into the lower grid, one line per range. A row outside
// the list is not read at all; empty text takes its place.
void ESP_DESTAJOSCFG::nGrid5_Click(long row)
{
    const QString t = row >= 1 && row <= nGrid5->Rows() ? nGrid5->TextMatrix(row, colRangos).toString() : QString();
    const QList<dj::Rango> r = dj::leerRangos(t);
    nGrid1->Clear();
    nGrid1->setRows(r.size());
    for (int i = 0; i < r.size(); ++i) {
        nGrid1->setTextMatrix(i + 1, 1, r[i].de);
        nGrid1->setTextMatrix(i + 1, 2, r[i].a);
        nGrid1->setTextMatrix(i + 1, 3, r[i].valor);
    }
    nGrid1->Refresh();
}

void ESP_DESTAJOSCFG::nGrid5_Delete(long& row, bool& cancel)
{
    // "No" is the default button, so pressing Enter keeps the row.
    if (kv::MsgBox(QStringLiteral("¿Desea eliminar el registro?"), kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2) != kv::vbYes) {
        cancel = true;
        return;
    }
    const int id = nGrid5->TextMatrix(row, colId).toInt();
    // The list's trailing empty line stands for no row.
    if (id <= 0 || !dj::borrarConfig(id)) {
        cancel = true;
        return;
    }
    Refill();
}

// Collects the current row into c for a change. For an addition, or when there is no current row,
// c keeps its initial values and the dialog treats it as new.
void ESP_DESTAJOSCFG::nButton1_Click(int index)
{
    dj::Config c;
    const long r = nGrid5->Row();
    if (index == 1 && r >= 1 && r <= nGrid5->Rows()) {
        c.id = nGrid5->TextMatrix(r, colId).toInt();
        c.grupo = nGrid5->TextMatrix(r, colGrupoId).toInt();
        c.ccto = nGrid5->TextMatrix(r, colCctoId).toInt();
        c.dep = nGrid5->TextMatrix(r, colDepId).toInt();
        c.puesto = nGrid5->TextMatrix(r, colPuestoId).toInt();
        c.disp1 = nGrid5->TextMatrix(r, colDisp1Id).toDouble();
        c.disp2 = nGrid5->TextMatrix(r, colDisp2Id).toDouble();
        c.rangos = nGrid5->TextMatrix(r, colRangos).toString();
    }
    // Doit does not write the changes back into c, so a saved row shows up in the list only
    // through Refill.
    if (ESP_DESTAJOSCGFALTA::Doit(c, this)) Refill();
}

void ESP_DESTAJOSCFG::nButton2_Click()
{
    dj::grabarAjustes(nText1->Text().toString(), nText2->Text().toString());
    nText1->setModificado(false);
    nText2->setModificado(false);
}

void ESP_DESTAJOSCFG::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}

// ---- The row dialog ----

ESP_DESTAJOSCGFALTA::ESP_DESTAJOSCGFALTA(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ESP_DESTAJOSCGFALTA"));
    setWindowTitle(QStringLiteral("Agregar configuración  "));
    ui::Constructor b(this);
    m_grupo = b.texto(this, {"nText1", nText::ComboList, "Grupo", 1300, 120, 120, 4000});
    m_ccdp = b.texto(this, {"nText1", nText::Cuenta, "CCtos", 1300, 120, 520, 4000, 8});
    m_puesto = b.texto(this, {"stxt", nText::ComboList, "Puesto :", 1300, 120, 920, 4000});
    m_adicional[0] = b.texto(this, {"stxt", nText::ComboList, "Adicional 1", 1300, 120, 1320, 4000});
    m_adicional[1] = b.texto(this, {"stxt", nText::ComboList, "Adicional 2", 1300, 120, 1720, 4000});
    b.etiqueta(this, {"nLabel2", "Filtros", 120, 2150, 1000});
    b.etiqueta(this, {"nLabel3", "Valor", 2900, 2150, 1000});
    // Each line k takes three boxes at 3 * k + j: from, to and value. The value of the third line
    // is box 3 * 2 + 2 = 8. nText2 has 18 places, so kLineasDialogo may not exceed 6 without
    // enlarging it.
    for (int k = 0; k < dj::kLineasDialogo; ++k)
        for (int j = 0; j < 3; ++j) {
            nText* t = b.texto(this, {"nText2", nText::numeros, j == 0 ? "De" : j == 1 ? "A" : "", j == 2 ? 0 : 300,
                                      120 + j * 1400 - (j == 2 ? 0 : 0), 2450 + k * 380, 1300, j == 2 ? 10.4 : 10.2});
            t->setProperty("Index", 3 * k + j);
            nText2[3 * k + j] = t;
        }
    m_grabar = b.boton(this, {"Command1", "Grabar", 120, 4800, 1300, 360});
    m_cancelar = b.boton(this, {"Command1", "Cancelar", 1600, 4800, 1300, 360});
    b.terminar();
    m_grupo->AddItem(QStringLiteral("Sacrificio"), 1, 1);
    m_grupo->AddItem(QStringLiteral("Corte"), 2, 2);
    cargaAdicionales();
    // The same setting and fallback as in destajoDigitos, so the padded code that cargar writes
    // fits the format of this box.
    QString fmto = ConfigEmpresa().CCDP_FMTO.trimmed();
    if (fmto.isEmpty()) fmto = QStringLiteral("99 99");
    m_ccdp->setCuentaFormato(fmto);
    m_ccdp->setCatalogo(QStringLiteral("CCDP"));
    // Gives code 0 an entry of its own ahead of the catalogue, so a row without a position can be
    // shown and chosen.
    m_puesto->AddItem(QStringLiteral("No definido"), 0, 0);
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT CVEID, ISHDESC FROM [CATALOGO PUESTOS] ORDER BY CVEID"), {},
                                   kv::sql::Donde(QStringLiteral("VA_DESTAJOSCFGALTA"), QStringLiteral("Form_Load")));
    for (; rs.ok() && !rs.eof(); rs.moveNext()) m_puesto->AddItem(rs.text(QStringLiteral("ISHDESC")), rs.value(0), rs.value(0).toInt());
    // The dialog closes only after a successful save; otherwise it stays open with what was typed.
    connect(m_grabar, &nButton::Click, this, [this] {
        if (Grabar()) accept();
    });
    connect(m_cancelar, &nButton::Click, this, &QDialog::reject);
}

// Prepares the two additional boxes from their settings. A missing setting leaves the box with its
// plain caption and no entries, a blank one disables it, and a text becomes its caption and fills
// it with the catalogue entries whose CVETIPO is n.
void ESP_DESTAJOSCGFALTA::cargaAdicionales()
{
    for (int n = 1; n <= 2; ++n) {
        nText* box = m_adicional[n - 1];
        const QVariant v = destajoCatadic(n);
        if (v.isNull()) continue;
        if (v.toString().trimmed().isEmpty()) {
            box->setEnabledProperty(false);
            continue;
        }
        box->Clear();
        box->setCaption(v.toString());
        box->AddItem(QStringLiteral("No definido"), 0, 0);
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT CVEID, DESCRIPCION FROM [CATALOGO DATOS ADICIONALES] WHERE CVETIPO = ? ORDER BY CVEID"),
                                       {n}, kv::sql::Donde(QStringLiteral("VA_DESTAJOSCFGALTA"), QStringLiteral("cargaAdicionales")));
        for (; rs.ok() && !rs.eof(); rs.moveNext()) box->AddItem(rs.text(QStringLiteral("DESCRIPCION")), rs.value(0), rs.value(0).toInt());
        // Starts on "No definido"; cargar replaces it when an existing row is opened.
        box->setText(0);
    }
}

// Keeps the whole row in m_c, because Grabar starts from it and so retains the id, which has no
// box. A new row stops there and the boxes keep their opening state.
void ESP_DESTAJOSCGFALTA::cargar(const dj::Config& c)
{
    m_c = c;
    if (c.id <= 0) return;
    const auto [dc, dd] = destajoDigitos();
    m_grupo->setText(c.grupo);
    m_ccdp->setText(RutinasAsistencia::PadCero(c.ccto, dc) + QLatin1Char(' ') + RutinasAsistencia::PadCero(c.dep, dd));
    m_puesto->setText(c.puesto);
    // The codes are stored as double while the entries have whole-number keys, so the value is
    // converted first.
    m_adicional[0]->setText(qlonglong(c.disp1));
    m_adicional[1]->setText(qlonglong(c.disp2));
    // Range i fills boxes 3 * i to 3 * i + 2, so range 1 goes to boxes 3, 4 and 5. The list must
    // hold no more than kLineasDialogo ranges to stay within the array.
    const QList<dj::Rango> r = dj::leerRangos(c.rangos, dj::kLineasDialogo);
    for (int i = 0; i < r.size(); ++i) {
        nText2[3 * i]->setText(r[i].de);
        nText2[3 * i + 1]->setText(r[i].a);
        nText2[3 * i + 2]->setText(r[i].valor);
    }
}

// Builds the new row in a copy and replaces m_c only when grabarConfig succeeds, so after a failed
// save m_c still holds the earlier values.
bool ESP_DESTAJOSCGFALTA::Grabar()
{
    QList<std::array<QString, 3>> lineas;
    // All lines are handed over, blank ones included; textoRangos turns them into the stored text.
    for (int k = 0; k < dj::kLineasDialogo; ++k)
        lineas.append({nText2[3 * k]->Text().toString(), nText2[3 * k + 1]->Text().toString(), nText2[3 * k + 2]->Text().toString()});
    dj::Config c = m_c;
    c.rangos = dj::textoRangos(lineas);
    const QString codigo = m_ccdp->Text().toString().trimmed();
    // Undoes the joining done in cargar: "07 03" gives cost centre 7 and department 3.
    c.ccto = int(RutinasAsistencia::lVal(RutinasAsistencia::GetCuenta(codigo, 1)));
    c.dep = int(RutinasAsistencia::lVal(RutinasAsistencia::GetCuenta(codigo, 2)));
    c.grupo = m_grupo->Text().toInt();
    c.puesto = m_puesto->Text().toInt();
    // A box disabled for lack of a configured field stores 0, whatever code the row held before.
    c.disp1 = m_adicional[0]->isEnabled() ? m_adicional[0]->Text().toDouble() : 0;
    c.disp2 = m_adicional[1]->isEnabled() ? m_adicional[1]->Text().toDouble() : 0;
    if (!dj::grabarConfig(c)) return false;
    m_c = c;
    return true;
}

// The function stays in force for later calls of Doit; passing an empty one brings the normal
// dialog back.
void ESP_DESTAJOSCGFALTA::setAlMostrar(std::function<void(ESP_DESTAJOSCGFALTA&)> f)
{
    destajoAlMostrar() = std::move(f);
}

// An installed function takes the place of exec(), so nothing waits for the user. It has to end
// with accept() to be reported as saved, since Grabar alone does not set the dialog's result. The
// dialog is local, so the function must not keep the reference it receives.
bool ESP_DESTAJOSCGFALTA::Doit(dj::Config& c, QWidget* parent)
{
    ESP_DESTAJOSCGFALTA d(parent);
    d.cargar(c);
    if (destajoAlMostrar()) {
        destajoAlMostrar()(d);
        return d.result() == QDialog::Accepted;
    }
    return d.exec() == QDialog::Accepted;
}
