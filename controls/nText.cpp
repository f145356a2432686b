// nText: construction, properties, stored properties, the value and its conversions, binding.
#include "nText.h"

#include "NewModule.h"
#include "nBlockCaret_p.h"
#include "nControlFactory.h"
#include "nCtlSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTime>

TRELMIC_REGISTER_CONTROL(nText)

namespace {

// Zero and false count as values here, so a list entry whose Dato is 0 can still be chosen.
bool isEmptyValue(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

} // namespace

nText::nText(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    m_captionFont = font();
    // Created before anything else can call a setter: several of them write to its palette, echo
    // mode or geometry without a null test.
    m_c_text = new QLineEdit(this);
    m_c_text->setObjectName(QStringLiteral("c_text"));
    m_c_text->setFrame(false);
    m_c_text->hide();
    m_c_text->installEventFilter(this);
    m_caret = new nBlockCaret(m_c_text, this);
    // Qt calls the slots of one signal in the order they were connected: sigueLimite sees the new
    // text first, then onTextEdited, and placeCaret comes last. Keep these lines in this order.
    connect(m_c_text, &QLineEdit::textChanged, this, [this] { sigueLimite(); });
    connect(m_c_text, &QLineEdit::textChanged, this, [this] { onTextEdited(); });
    connect(m_c_text, &QLineEdit::textChanged, this, [this] { placeCaret(); });
    connect(m_c_text, &QLineEdit::cursorPositionChanged, this, [this] { placeCaret(); });
    connect(qApp, &QApplication::focusChanged, this, &nText::onFocusChanged);
    resize(120, 21);
    // Gives m_text and m_default the type that the initial kind of edit works with.
    InitText();
}

nText::~nText() = default;

// ---------------------------------------------------------------------------------------------
// property setters

void nText::setAlignment(int v)
{
    if (m_alignment == v) return;
    m_alignment = v;
    repaintValue();
}

void nText::setBackColor(const QColor& v)
{
    if (m_backColor == v) return;
    m_backColor = v;
    // The box is a child widget with its own palette, so repainting this control alone would leave
    // it in the old colour.
    QPalette p = m_c_text->palette();
    p.setColor(QPalette::Base, v);
    m_c_text->setPalette(p);
    update();
}

void nText::setBackColorDisabled(const QColor& v)
{
    m_backColorDisabled = v;
    update();
}

void nText::setBorderColor(const QColor& v)
{
    if (m_borderColor == v) return;
    m_borderColor = v;
    if (m_borderStyle == BorderSingle && !m_editing) update();
}

void nText::setBorderStyle(int v)
{
    if (m_borderStyle == v) return;
    m_borderStyle = v;
    update();
}

void nText::setCaption(const QString& v)
{
    if (m_caption == v) return;
    m_caption = v;
    computeAccessKey();
    update();
}

void nText::setCaptionBackColor(const QColor& v)
{
    m_captionBackColor = v;
    update();
}

void nText::setCaptionFont(const QFont& v)
{
    m_captionFont = v;
    update();
}

void nText::setCaptionForeColor(const QColor& v)
{
    m_captionForeColor = v;
    update();
}

void nText::setCaptionWidth(int v)
{
    if (m_captionWidth == v) return;
    m_captionWidth = v;
    // A repaint does not move a child widget, so an open edit box is given its new place at once.
    if (m_editing) m_c_text->setGeometry(editBoxGeometry());
    update();
}

void nText::setCatalogo(const QString& v)
{
    if (m_catalogo == v) return;
    m_catalogo = v;
    // The message about a missing catalogue depends on SearchDatabase: readProperties turns it off
    // while the setters run and does its own lookup at the end.
    resolveCatalogo(SearchDatabase);
}

// Sorts the list itself, without regard to case; the stable sort leaves entries with equal texts
// in their previous order. Going back to vbUnsorted keeps the order reached so far.
void nText::setComboSorted(int v)
{
    if (m_comboSorted == v) return;
    m_comboSorted = v;
    if (v != vbUnsorted) {
        std::stable_sort(m_lista.begin(), m_lista.end(), [v](const Item& a, const Item& b) {
            const int c = QString::compare(a.Texto, b.Texto, Qt::CaseInsensitive);
            return v == vbAscendent ? c < 0 : c > 0;
        });
        // m_orden holds indexes into m_lista, which the sort has just moved, so it is rebuilt as
        // 0, 1, 2 and so on.
        m_orden.clear();
        for (int i = 0; i < m_lista.size(); ++i) m_orden << i;
    }
}

void nText::setCuentaMayor(const QString& v)
{
    if (m_cuentaMayor == v) return;
    m_cuentaMayor = v;
    if (m_edit == nivel) {
        const QString t = v.trimmed();
        // The level edited is one below the parent account, whose segments are separated by single
        // spaces: an empty parent gives 1, "100" gives 2 and "100 20" gives 3.
        m_nivel = t.isEmpty() ? 1 : int(t.count(QLatin1Char(' '))) + 2;
    }
}

// Kept without dots because ChecaExt adds its own: ".txt" is stored as "txt".
void nText::setDialogDefaultExt(const QString& v)
{
    QString t = v;
    t.remove(QLatin1Char('.'));
    m_dialogDefaultExt = t;
}

void nText::setEdit(int v)
{
    if (m_edit == v) return;
    m_edit = v;
    // A change of kind resets the value and the default, except for nivel, so the kind has to be
    // set before them.
    InitText();
    update();
}

void nText::setEditNoBoton(bool v)
{
    m_editNoBoton = v;
    update();
}

void nText::setEditNumeroComas(bool v)
{
    m_editNumeroComas = v;
    repaintValue();
}

void nText::setEditNumeroFixed(bool v)
{
    m_editNumeroFixed = v;
    repaintValue();
}

void nText::setEditNumeroShowCero(bool v)
{
    m_editNumeroShowCero = v;
    repaintValue();
}

void nText::setEnabledProperty(bool v)
{
    setEnabled(v);
    update();
}

void nText::setFiltroUsuario(const QString& v)
{
    m_filtroUsuario = v;
    // Replaces the restriction that sqlCond adds to the catalogue queries.
    m_catRestriccion = v;
}

void nText::setForeColor(const QColor& v)
{
    if (m_foreColor == v) return;
    m_foreColor = v;
    // While the value is marked as modified the box keeps m_foreColorModificado; setModificado
    // picks the colour again when the mark goes.
    if (!m_modificado) {
        QPalette p = m_c_text->palette();
        p.setColor(QPalette::Text, v);
        m_c_text->setPalette(p);
    }
    repaintValue();
}

void nText::setForeColorModificado(const QColor& v)
{
    if (m_foreColorModificado == v) return;
    m_foreColorModificado = v;
    if (m_modificado) {
        QPalette p = m_c_text->palette();
        p.setColor(QPalette::Text, v);
        m_c_text->setPalette(p);
    }
    repaintValue();
}

// 0 reads as an invalid QVariant, which is why writeProperties takes m_helpStatus itself.
QVariant nText::HelpStatus() const
{
    return m_helpStatus == 0 ? QVariant() : QVariant(m_helpStatus);
}

void nText::setHelpStatus(const QVariant& v)
{
    m_helpStatus = int(qRound(v.toDouble()));
}

void nText::setLabel(const QString& v)
{
    const QString t = v.trimmed();
    if (m_label == t) return;
    m_label = t;
    // Forgets the control found under the old name, so that findLabel searches again.
    m_labelCtl = nullptr;
}

// Keeps the first character alone. In the edit box it merely switches the password mode on;
// QLineEdit draws the mask character of the style.
void nText::setPasswordChar(const QString& v)
{
    const QString t = v.left(1);
    if (m_passwordChar == t) return;
    m_passwordChar = t;
    m_c_text->setEchoMode(t.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    repaintValue();
}

void nText::setModificado(bool v)
{
    // Nothing is repainted when the mark stays the same; setText and Text() therefore flip
    // m_modificado by hand before they call this.
    if (m_modificado == v) return;
    m_modificado = v;
    QPalette p = m_c_text->palette();
    // A GetId box keeps the normal colour even when modified.
    p.setColor(QPalette::Text, v && m_edit != GetId ? m_foreColorModificado : m_foreColor);
    m_c_text->setPalette(p);
    repaintValue();
}

void nText::setDescripcion(const QString& v)
{
    m_descripcion = v;
    ShowDescripcion(v);
}

// With several single ampersands the last one counts: "&A&B" gives B. An ampersand at the very end
// marks nothing, and a caption without a mark leaves a null character.
void nText::computeAccessKey()
{
    m_accessKey = QChar();
    for (int i = 0; i + 1 < m_caption.size(); ++i) {
        if (m_caption[i] != QLatin1Char('&')) continue;
        if (m_caption[i + 1] == QLatin1Char('&')) {
            ++i; // "&&" is a literal ampersand
            continue;
        }
        m_accessKey = m_caption[i + 1].toUpper();
    }
}

// ---------------------------------------------------------------------------------------------
// stored properties

namespace {

// An invalid def means there is no fixed default, as for the fonts: on loading, an absent entry
// leaves the property alone, and on saving it is compared with the application font.
struct Stored {
    const char* name;     // stored name
    const char* property; // Qt property
    QVariant def;
};

// The stored name may differ from the property, as "cOrden" does from CatOrden; renaming one would
// orphan the values already saved. A property name that Qt does not know fails silently, because
// setProperty then creates a dynamic property.
const QList<Stored>& storedList()
{
    // in the order the window reads them
    static const QList<Stored> list = {
        {"ENoBoton", "EditNoBoton", false},
        {"CuentaCompleta", "CuentaCompleta", true},
        {"CuentaFormato", "CuentaFormato", QString()},
        {"MaxLength", "MaxLength", 0.0},
        {"BackColor", "BackColor", QColor(255, 255, 255)},
        {"CaptionBackColor", "CaptionBackColor", QColor(255, 254, 249)},
        {"BackColorDisabled", "BackColorDisabled", QColor(221, 217, 205)},
        {"CaptionForeColor", "CaptionForeColor", QColor(0, 0, 0)},
        {"Enabled", "Enabled", true},
        {"Font", "font", QVariant()},
        {"CaptionFont", "CaptionFont", QVariant()},
        {"Catalogo", "Catalogo", QString()},
        {"ForeColor", "ForeColor", QColor(0, 0, 0)},
        {"ForeColorModificado", "ForeColorModificado", QColor(255, 0, 0)},
        {"Edit", "Edit", 0},
        {"BorderStyle", "BorderStyle", 1},
        {"Alignment", "Alignment", 0},
        {"EditNumeroNegativo", "EditNumeroNegativo", false},
        {"EditMayusculas", "EditMayusculas", false},
        {"EditPermiteCero", "EditPermiteCero", true},
        {"EditShowCero", "EditNumeroShowCero", false},
        {"EditNumeroComas", "EditNumeroComas", false},
        {"EditNumeroFixed", "EditNumeroFixed", true},
        {"EditAlfabeticoFiltro", "EditAlfabeticoFiltro", 0},
        {"EditFiltro", "EditFiltro", QString()},
        {"AdoTabla", "AdoTabla", QString()},
        {"AdoCampo", "AdoCampo", QString()},
        {"CatRestriccion", "CatRestriccion", QString()},
        {"Label", "Label", QString()},
        {"AdoMantenerDato", "AdoMantenerDato", false},
        {"HelpId", "HelpId", 0},
        {"HelpStatus", "HelpStatus", 0},
        {"ComboMax", "ComboMax", 12},
        {"PasswordChar", "PasswordChar", QString()},
        {"EditCatalogoNuevos", "EditCatalogoNuevos", false},
        {"BorderColor", "BorderColor", QColor(51, 64, 124)},
        {"Cancel", "Cancel", false},
        {"DialogInitDir", "DialogInitDir", QString()},
        {"DialogDefaultExt", "DialogDefaultExt", QString()},
        {"DialogFilter", "DialogFilter", QString()},
        {"DialogTitulo", "DialogTitulo", QString()},
        {"DialogTituloId", "DialogTituloId", 0},
        {"Caption", "Caption", QString()},
        {"CaptionId", "CaptionId", 0},
        {"CaptionWidth", "CaptionWidth", 0},
        {"ComboSorted", "ComboSorted", 0},
        {"CuentaMayor", "CuentaMayor", QString()},
        {"ModificarBarra", "ModificarBarra", true},
        {"LocalizaLista", "LocalizaLista", false},
        {"ValidarRFC", "ValidarRFC", true},
        {"cOrden", "CatOrden", 1},
        {"EditAutoOpen", "EditAutoOpen", false},
        {"FiltroUsuario", "FiltroUsuario", QString()},
    };
    return list;
}

} // namespace

void nText::readProperties(const QVariantMap& bag)
{
    const bool wasSearching = SearchDatabase;
    // Off while the setters run: they arrive one at a time, and a catalogue lookup could otherwise
    // report a problem before the kind of edit is known.
    SearchDatabase = false;
    for (const Stored& s : storedList()) {
        const QString name = QString::fromLatin1(s.name);
        // An absent entry is set to its default, so loading into a control that was already in use
        // resets it too.
        if (bag.contains(name)) {
            setProperty(s.property, bag.value(name));
        } else if (s.def.isValid()) {
            setProperty(s.property, s.def);
        }
    }
    // Repeated here because setCuentaMayor returns early when the text is unchanged and computes
    // the level only if the kind is already nivel.
    if (m_edit == nivel) {
        const QString t = m_cuentaMayor.trimmed();
        m_nivel = t.isEmpty() ? 1 : int(t.count(QLatin1Char(' '))) + 2;
    }
    // New keys are allowed for GetId whatever the stored entry says.
    if (m_edit == GetId) m_editCatalogoNuevos = true;
    computeAccessKey();
    // Just these four kinds report a missing catalogue when the control is loaded.
    if (m_edit == Catalogos || m_edit == GetId || m_edit == Cuenta || m_edit == nivel) resolveCatalogo(true);
    // Runs after the setters, so the load ends with the empty value of the final kind.
    InitText();
    SearchDatabase = true;
    Q_UNUSED(wasSearching);
    update();
}

// Values equal to their default are left out, so changing a default in storedList also changes
// what older stored sets mean.
QVariantMap nText::writeProperties() const
{
    QVariantMap bag;
    for (const Stored& s : storedList()) {
        const QVariant v = property(s.property);
        if (!s.def.isValid()) {
            // fonts: stored when they differ from the host's
            if (v.value<QFont>() != QApplication::font()) bag.insert(QString::fromLatin1(s.name), v);
            continue;
        }
        QVariant cmp = v;
        if (QString::fromLatin1(s.name) == QLatin1String("HelpStatus")) cmp = m_helpStatus;
        // A double is compared by value with a default of another numeric type, so 12.0 against 12
        // is not stored as a difference.
        if (cmp != s.def && !(cmp.typeId() == QMetaType::Double && s.def.typeId() != QMetaType::Double &&
                              cmp.toDouble() == s.def.toDouble()))
            bag.insert(QString::fromLatin1(s.name), cmp);
    }
    return bag;
}

// ---------------------------------------------------------------------------------------------
// catalogue and links

void nText::resolveCatalogo(bool showBox)
{
    // Reset first, so an empty name leaves 0, the number for no catalogue, instead of the previous
    // one.
    m_iCatalogo = 0;
    if (m_catalogo.isEmpty()) return;
    m_iCatalogo = NewModule::findCatalogo(m_catalogo, true);
    if (m_iCatalogo == 0 && showBox)
        NewModule::MsgBox(QStringLiteral("No se encontró el catálogo ") + m_catalogo + QStringLiteral(" en el control ") +
                              objectName() + QStringLiteral("."),
                          NewModule::vbExclamation);
}

// The caller passes " where " or " and ", depending on whether its query already has a condition.
// The restriction goes in as SQL text and so must be a complete condition; a blank one adds
// nothing, not even the joiner.
QString nText::sqlCond(const QString& joiner) const
{
    return m_catRestriccion.trimmed().isEmpty() ? QString() : joiner + m_catRestriccion;
}

QWidget* nText::findBar()
{
    // The bar is searched for once; a failed search is tried again at the next call.
    if (m_bar) return m_bar;
    // The box's own window: inside a workspace window() is the main window, which holds the
    // bars of every open window.
    QWidget* form = parentWidget() ? nCtl::hostForm(this) : nullptr;
    if (!form) return nullptr;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        // inherits() compares class names through the meta-object, so classes derived from these
        // two match as well.
        if (w->inherits("nBarra") || w->inherits("nBarraCuenta")) {
            m_bar = w;
            break;
        }
    }
    return m_bar;
}

QWidget* nText::findLabel()
{
    if (m_label.isEmpty()) return nullptr;
    if (m_labelCtl) return m_labelCtl;
    QWidget* form = parentWidget() ? nCtl::hostForm(this) : nullptr;
    if (!form) return nullptr;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        // Names are compared without regard to case, and the control never takes itself for its
        // own label.
        if (w != this && w->objectName().compare(m_label, Qt::CaseInsensitive) == 0) {
            m_labelCtl = w;
            break;
        }
    }
    return m_labelCtl;
}

// Raises the signal even when there is no label. It does not touch m_descripcion, which the
// callers keep themselves.
void nText::ShowDescripcion(const QString& text)
{
    QString d = text;
    emit Descripcion(d);
    if (QWidget* l = findLabel()) {
        if (auto* ql = qobject_cast<QLabel*>(l))
            ql->setText(d);
        else
            l->setProperty("Caption", d);
    }
}

// The path for a change that also concerns the record: besides the colour set by setModificado it
// marks the bar and raises the signal. setText calls setModificado alone, so loading a value
// leaves the bar unmarked.
void nText::MarcaModificado()
{
    setModificado(true);
    // a new key moves the bar to another record: it does not change the one shown
    if (m_modificarBarra && !esClaveDeBarra())
        if (QWidget* bar = findBar()) bar->setProperty("Modificado", true);
    emit Modificado();
}

// True means that the field was found in a current row, even if it was null. Without a usable
// recordset or row the value is cleared unless AdoMantenerDato is set; a field missing from the
// row clears it regardless.
bool nText::LeerCampo(nRecordset& rs)
{
    if (m_adoCampo.isEmpty()) return false;
    if (!rs.ok()) {
        if (!m_adoMantenerDato) setText(QString());
        return false;
    }
    if (rs.eof()) {
        // At the end of the records a GetId box keeps the key it holds.
        if (m_edit != GetId && !m_adoMantenerDato) setText(QString());
        return false;
    }
    if (!rs.hasField(m_adoCampo)) {
        setText(QString());
        return false;
    }
    const QVariant v = rs.value(m_adoCampo);
    if (v.isNull()) {
        setText(QString());
    } else if (m_edit == fecha) {
        // SQLite hands a date column over as "yyyy-MM-dd HH:mm:ss" text, which the typed-date
        // parser refuses; give the setter the date itself, as PostgreSQL does. A text that is no
        // stored date (a typed "dd/mm/yyyy" in a text column) still goes to the setter as it is.
        const QDateTime dt = nConnection::toDateTime(v);
        setText(dt.isValid() ? QVariant(dt.date()) : v);
    } else {
        setText(v);
    }
    if (m_edit == GetId) {
        if (QWidget* l = findLabel()) l->hide();
    }
    // A combo raises Click for a value read from the record too, not just for one set by the user.
    if (m_edit == ComboList || m_edit == ComboCatalogo) emit Click();
    return true;
}

// ---------------------------------------------------------------------------------------------
// the value

void nText::InitText()
{
    // m_text changes its type with the kind: a double, a 32-bit key, a QDate, a string, or an
    // invalid QVariant for a combo with nothing chosen. The other methods rely on this when they
    // test for empty. nivel keeps what it holds.
    switch (m_edit) {
    case numeros: m_text = m_default = 0.0; break;
    case Catalogos:
    case GetId: m_text = m_default = qint32(0); break;
    case ComboList:
    case ComboCatalogo: m_text = m_default = QVariant(); break;
    case fecha: m_text = m_default = QDate(); break;
    case nivel: break;
    default:
        m_text = m_default = QString();
        m_rfcEdited = false;
        break;
    }
}

void nText::setDefault(const QVariant& v)
{
    switch (m_edit) {
    case numeros: {
        const QString t = Num2Str(v);
        // Num2Str answers an empty text for zero, so empty has to be turned back into 0.0.
        m_default = t.isEmpty() ? 0.0 : t.toDouble();
        break;
    }
    case fecha:
        if (v.typeId() == QMetaType::QString) {
            QString t = v.toString().trimmed();
            // Cleared before the parse because ValidaFecha fills missing parts from m_default:
            // they now come from today and not from the old default.
            m_default = QDate();
            if (!t.isEmpty() && ValidaFecha(t, true)) m_default = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        } else {
            m_default = v.toDate();
        }
        break;
    case hora:
        if (v.typeId() == QMetaType::QString) {
            QString t = v.toString().trimmed();
            m_default = ValidHour(t) ? t : QString();
        } else {
            m_default = v.toTime().toString(QStringLiteral("HHmm"));
        }
        break;
    case nss: m_default = OnlyDigits(v.toString()); break;
    case Catalogos:
    case GetId: m_default = NewModule::lVal(v.toString()); break;
    case Cuenta: m_default = v.toString().trimmed(); break;
    case nivel: {
        QString t = v.toString().trimmed();
        const qsizetype b = t.indexOf(QLatin1Char(' '));
        m_default = b >= 0 ? t.left(b + 1) : t;
        break;
    }
    case ComboList:
    case ComboCatalogo:
        // A value that is not in the list leaves the default as it was, so the list has to be
        // filled first.
        for (const Item& it : m_lista)
            if (it.Dato == v) {
                m_default = v;
                break;
            }
        break;
    default: m_default = v.toString(); break;
    }
}

// Reading can change the control. If EditPermiteCero is off and the value is empty or zero, a
// substitute is stored, marked as modified and returned; the kinds without a case below return
// what they hold.
QVariant nText::Text()
{
    if (m_editPermiteCero) return m_text;
    auto supply = [this](const QVariant& v) {
        m_text = v;
        m_modificado = false; // make the setter repaint
        setModificado(true);
    };
    switch (m_edit) {
    case Alfabetico:
    case hora:
    case RFC:
    case CURP:
    case nss:
    case ComboDropDown:
        if (m_text.toString().isEmpty() && !m_default.toString().isEmpty()) supply(m_default);
        break;
    case numeros:
        if (m_text.toDouble() == 0 && m_default.toDouble() != 0) supply(m_default);
        break;
    case fecha:
        // A date falls back on today when there is no valid default.
        if (!m_text.toDate().isValid()) supply(m_default.toDate().isValid() ? m_default : QVariant(QDate::currentDate()));
        break;
    case ComboList:
    case ComboCatalogo:
        if (isEmptyValue(m_text) && !m_lista.isEmpty()) supply(m_lista.first().Dato);
        break;
    case Catalogos:
        // The default key comes first, then the lowest key in the catalogue that the restriction
        // allows. Without a catalogue, a connection or a row the value stays 0.
        if (m_text.toInt() == 0) {
            if (m_default.toInt() != 0) {
                QString d;
                GetDescripcion(m_default.toInt(), d);
                supply(m_default);
                m_descripcion = d;
                ShowDescripcion(d);
            } else if (const tCatalogo* c = NewModule::catalogo(m_iCatalogo); c && NewModule::ValidConnection() == 0) {
                const QString sql = QStringLiteral("SELECT [") + c->CampoClave + QStringLiteral("] , [") +
                                    c->CampoDescripcion + QStringLiteral("] FROM [") + c->Tabla + QStringLiteral("]") +
                                    sqlCond(QStringLiteral(" where ")) + QStringLiteral(" order by [") + c->CampoClave +
                                    QStringLiteral("] asc LIMIT 1");
                nRecordset rs = NewModule::cnn()->open(sql);
                if (rs.ok() && !rs.eof()) {
                    supply(qint32(rs.value(0).toLongLong()));
                    m_descripcion = rs.value(1).toString();
                    ShowDescripcion(m_descripcion);
                }
            }
        }
        break;
    case Cuenta:
        if (m_text.toString().isEmpty()) {
            if (!m_default.toString().isEmpty()) {
                // The default goes through CargaCuenta, as an account given to setText does.
                supply(CargaCuenta(m_default.toString()));
                m_descripcion = nivelNombre(niveles());
            } else if (const tCatalogo* c = NewModule::catalogo(m_iCatalogo); c && NewModule::ValidConnection() == 0) {
                QString sql = QStringLiteral("Select [") + c->CampoClave + QStringLiteral("],[") + c->CampoDescripcion +
                              QStringLiteral("] From [") + c->Tabla + QStringLiteral("]");
                // When levels are defined, the first account is looked for among the rows whose
                // NIVEL equals niveles().
                if (niveles() > 0) sql += QStringLiteral(" WHERE NIVEL = ") + QString::number(niveles());
                sql += QStringLiteral(" ORDER BY [") + c->CampoClave + QStringLiteral("] LIMIT 1");
                nRecordset rs = NewModule::cnn()->open(sql);
                if (rs.ok() && !rs.eof()) {
                    supply(rs.value(0).toString().trimmed());
                    m_descripcion = rs.value(1).toString();
                }
            }
        }
        break;
    default: break;
    }
    return m_text;
}

// Brings the value to the form of the current kind, stores it and clears the modified mark. Input
// that cannot be read as a date or an hour leaves the value empty and raises no error.
void nText::setText(const QVariant& v)
{
    QString t;
    switch (m_edit) {
    case numeros:
        t = Num2Str(v);
        m_text = t.isEmpty() ? 0.0 : t.toDouble();
        break;
    case fecha:
        if (v.typeId() == QMetaType::QString) {
            t = v.toString().trimmed();
            // ValidaFecha rewrites t as dd/MM/yyyy, the one form that the conversion below reads.
            if (!t.isEmpty() && !ValidaFecha(t, true)) t.clear();
        } else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
            // 30/12/1899 is the day 0 the program stores for "no date": it shows as empty.
            const QDate d = v.toDate();
            t = d.isValid() && d != QDate(1899, 12, 30) ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        }
        m_text = t.isEmpty() ? QDate() : QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        break;
    case hora:
        if (v.typeId() == QMetaType::QTime || v.typeId() == QMetaType::QDateTime)
            t = v.toTime().toString(QStringLiteral("HHmm"));
        else
            t = OnlyDigits(v.toString());
        // ValidHour also completes short input: "8" becomes "0800" and "123" becomes "1203".
        if (!t.isEmpty() && !ValidHour(t)) t.clear();
        m_text = t;
        break;
    case RFC:
        t = v.toString().trimmed().toUpper();
        // A 12-character key has three letters before its digits; the leading blank makes it 13,
        // so that the digits start at position 4 in both forms. Text2Str and FormatText cut at
        // that place.
        if (t.length() != 13 && t.length() >= 4 && t[3].isDigit()) t.prepend(QLatin1Char(' '));
        m_text = t;
        m_rfcEdited = false;
        break;
    case nss:
        t = OnlyDigits(v.toString());
        m_text = t;
        break;
    case Catalogos: {
        // Cut at the point before the digits are taken: "12.0" has to give 12, not 120.
        t = OnlyDigits(v.toString().section(QLatin1Char('.'), 0, 0));
        const qint32 key = NewModule::lVal(t);
        // the name kept is the previous key's: another key is looked up afresh
        if (!m_text.isValid() || m_text.toInt() != key) m_descripcion.clear();
        m_text = key;
        // In quiet mode the key is stored without a query and without showing a description.
        if (m_quiet) break;
        QString d;
        if (SearchDatabase) GetDescripcion(key, d);
        m_descripcion = d;
        ShowDescripcion(d);
        break;
    }
    case GetId:
        t = OnlyDigits(v.toString().section(QLatin1Char('.'), 0, 0));
        m_text = NewModule::lVal(t);
        break;
    case nivel: {
        t = v.toString().trimmed();
        const qsizetype b = t.indexOf(QLatin1Char(' '));
        // Just the segment of this level is kept: "20 05" gives "20". The segments above it come
        // from m_cuentaMayor.
        if (b >= 0) t = t.left(b);
        m_cuentaNueva = false;
        QString d;
        const tCatalogo* c = NewModule::catalogo(m_iCatalogo);
        if (m_quiet) {
            m_text = t;
            break;
        }
        if (SearchDatabase && c && NewModule::ValidConnection() == 0 && !t.isEmpty()) {
            // The full key is the parent plus this segment, for example "100 20".
            const QString p = (m_cuentaMayor.trimmed() + QLatin1Char(' ') + t).trimmed();
            // One character more than the key is compared: for "100 20" the first 7 are taken, so
            // "100 20 05" is cut and trimmed to a match while "100 205" is not. NIVEL then singles
            // out the row of this level.
            const QString sql = QStringLiteral("SELECT [") + c->CampoDescripcion + QStringLiteral("] from [") + c->Tabla +
                                QStringLiteral("] where RTRIM(SUBSTR([") + c->CampoClave + QStringLiteral("], 1, ") +
                                QString::number(p.length() + 1) + QStringLiteral(")) = ") + NewModule::quoteText(p) +
                                QStringLiteral(" AND NIVEL = ") + QString::number(m_nivel) + sqlCond(QStringLiteral(" and "));
            nRecordset rs = NewModule::cnn()->open(sql);
            // A code without a row gives an empty description and sets m_cuentaNueva.
            if (rs.ok() && !rs.eof())
                d = rs.value(0).toString();
            else
                m_cuentaNueva = true;
        }
        m_descripcion = d;
        ShowDescripcion(d);
        m_text = t;
        break;
    }
    case Cuenta:
        t = CargaCuenta(v.toString());
        m_text = t;
        break;
    case ComboList:
    case ComboCatalogo: {
        // A value that is not in the list leaves the combo without a choice. m_posicion counts
        // from 1 in the order of m_orden, and 0 stands for no position.
        m_text = QVariant();
        m_posicion = 0;
        for (int i = 0; i < m_lista.size(); ++i) {
            if (!isEmptyValue(v) && m_lista[i].Dato == v) {
                m_text = v;
                t = m_lista[i].Texto;
                const qsizetype pos = m_orden.indexOf(i);
                m_posicion = pos >= 0 ? int(pos) + 1 : 0;
                break;
            }
        }
        break;
    }
    default:
        t = v.isNull() ? QString() : v.toString();
        m_text = t;
        break;
    }
    m_modificado = true; // the setter repaints and recolours
    setModificado(false);
    update();
    // An open edit box has its own copy of the text and must be loaded again, or it would go on
    // showing the old value.
    if (m_editing) {
        QPalette p = m_c_text->palette();
        p.setColor(QPalette::Text, m_foreColor);
        m_c_text->setPalette(p);
        loadTextbox(m_edit == ComboCatalogo ? Text2Str(m_text) : Text2Str(m_text));
        m_c_text->setCursorPosition(0);
    }
}

// Converts a value to the current kind without storing it in m_text; for the combos it does set
// m_posicion. Kinds without a case answer an invalid QVariant.
QVariant nText::ConvertText(const QVariant& v)
{
    switch (m_edit) {
    case ArchivoLeer:
    case ArchivoGrabar:
    case Directorio: return v.toString();
    case numeros: {
        const QString t = Num2Str(v);
        return t.isEmpty() ? 0.0 : t.toDouble();
    }
    case GetId: return NewModule::lVal(v.toString());
    case fecha: {
        QString t;
        if (v.typeId() == QMetaType::QString) {
            t = v.toString().trimmed();
            // An unreadable date becomes today here, whereas setText clears it.
            if (!t.isEmpty() && !ValidaFecha(t, true)) t = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        } else if (v.toDate().isValid()) {
            t = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        }
        if (t.isEmpty() && !m_editPermiteCero) t = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        return t.isEmpty() ? QDate() : QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    }
    case hora: {
        QString t;
        if (v.typeId() == QMetaType::QString) {
            t = OnlyDigits(v.toString());
            // Short input is completed as in ValidHour: "8" to "0800", "12" to "1200", "123" to
            // "1203".
            if (t.length() == 1) t = QLatin1Char('0') + t + QStringLiteral("00");
            else if (t.length() == 2) t += QStringLiteral("00");
            else if (t.length() == 3) t = t.left(2) + QLatin1Char('0') + t.mid(2);
            else t = t.left(4);
        } else {
            t = v.toTime().toString(QStringLiteral("HHmm"));
        }
        if (t.isEmpty() && !m_editPermiteCero) t = QTime::currentTime().toString(QStringLiteral("HHmm"));
        if (t.isEmpty()) return QString();
        // Values out of range wrap round instead of being refused: "2570" gives 01:10, and "2400"
        // gives 00:00.
        const QTime tm(t.left(2).toInt() % 24, t.mid(2).toInt() % 60);
        return tm.toString(QStringLiteral("HHmm"));
    }
    case RFC:
        if (v.typeId() != QMetaType::QString) return QString();
        {
            // Trailing blanks are cut one by one because a leading blank belongs to the key:
            // setText puts it there for the 12-character form.
            QString t = v.toString().toUpper();
            while (t.endsWith(QLatin1Char(' '))) t.chop(1);
            return t;
        }
    case nss: return OnlyDigits(v.toString());
    case Catalogos: return NewModule::lVal(OnlyDigits(v.toString()));
    case Cuenta: {
        QString t = v.toString().simplified().toUpper();
        if (niveles() == 0) return t;
        const QStringList parts = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QStringList out;
        // Stops at the first segment that is not valid for its level and keeps those before it;
        // segments beyond niveles() are dropped. Blanks inside a formatted segment become zeros.
        for (int i = 0; i < parts.size() && i < niveles(); ++i) {
            if (!CuentaValida(parts[i], i + 1, true)) break;
            out << CuentaFormat(parts[i], i + 1).replace(QLatin1Char(' '), QLatin1Char('0'));
        }
        return out.join(QLatin1Char(' '));
    }
    case ComboList:
    case ComboCatalogo:
        // Searched in display order, so the loop counter is itself the position to store.
        for (int pos = 1; pos <= m_orden.size(); ++pos)
            if (m_lista[m_orden[pos - 1]].Dato == v) {
                m_posicion = pos;
                return v;
            }
        m_posicion = 0;
        return QString();
    default: return QVariant();
    }
}

QString nText::CurrentText() const
{
    // While editing this is the text as typed so far, which may not have been validated yet.
    if (m_editing) return m_c_text->text();
    return Text2Str(m_text);
}

// ---------------------------------------------------------------------------------------------
// conversions

int nText::RoundUp(double v)
{
    // MaxLength's decimals are written as one digit: read them without float noise
    const double r = std::round(v * 1e6) / 1e6;
    // Whole numbers must leave here: nearbyint rounds halves to even, so 3 + 0.5 would give 4
    // below. A fraction such as 2.3 or 2.7 gives 3.
    if (r == std::floor(r)) return int(r);
    return int(std::nearbyint(r + 0.5));
}

int nText::integerDigits() const
{
    return int(m_maxLength);
}

// MaxLength packs two limits: 8.2 means 8 integer digits and 2 decimals. The difference times 10
// comes out slightly below 2 in binary, which RoundUp corrects.
int nText::decimals() const
{
    const int n = integerDigits();
    return RoundUp((m_maxLength - n) * 10);
}

// Gives the number as plain text without separators or trailing zeros. Zero, null and unusable
// input all give an empty text, so callers read empty as 0.
QString nText::Num2Str(const QVariant& value, bool* fits) const
{
    if (fits) *fits = true;
    if (!value.isValid() || value.isNull()) return QString();
    QString src;
    // Fixed notation avoids an exponent, and ten decimals remove float noise before the cut below:
    // 0.29 becomes 0.2900000000 and not 0.28999.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        src = QString::number(value.toDouble(), 'f', 10);
    else
        src = value.toString();
    QString t = NewModule::OnlyNumeros(src);
    if (t.isEmpty()) return QString();
    bool minus = false;
    if (t.startsWith(QLatin1Char('-'))) {
        minus = true;
        t.remove(0, 1);
    }
    const int n = integerDigits();
    const int d = decimals();
    double fraction = 0;
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        // Extra decimals are cut, not rounded: with two decimals, 12.349 takes ".34". With none,
        // the fraction is dropped.
        if (d > 0) fraction = (QStringLiteral("0") + t.mid(point, d + 1)).toDouble();
        t = t.left(point);
    }
    // integer digits beyond the limit: the number does not fit (it is never cut silently)
    QString whole = t;
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    // Leading zeros do not count and a limit of 0 means no limit. The excess is merely reported
    // through fits; the number returned keeps its digits.
    if (n > 0 && whole.size() > n && fits) *fits = false;
    double number = fraction + (t.isEmpty() ? 0.0 : t.toDouble());
    // Where negatives are not allowed the sign is dropped: -5 gives 5.
    if (minus && m_editNumeroNegativo) number = -number;
    if (number == 0) return QString();
    QString r = QString::number(number, 'f', qMax(d, 0));
    // Zeros are trimmed just when there is a point, or 100 would shrink to 1.
    if (r.contains(QLatin1Char('.'))) {
        while (r.endsWith(QLatin1Char('0'))) r.chop(1);
        if (r.endsWith(QLatin1Char('.'))) r.chop(1);
    }
    return r;
}

// Takes the digits 0 to 9 alone; QChar::isDigit would let digits of other scripts through.
QString nText::OnlyDigits(const QString& text)
{
    QString r;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
    return r;
}

bool nText::isDigit(const QString& c)
{
    return c.size() == 1 && c[0] >= QLatin1Char('0') && c[0] <= QLatin1Char('9');
}

// Capitals A to Z alone: lower case, Ñ and accented letters are refused, so callers have to raise
// the case first.
bool nText::isLetter(const QString& c)
{
    return c.size() == 1 && c[0] >= QLatin1Char('A') && c[0] <= QLatin1Char('Z');
}

bool nText::isAlpha(const QString& c)
{
    return isDigit(c) || isLetter(c);
}

// The text for editing, where FormatText gives the one for display: numbers come without thousands
// separators or padded decimals, and a combo gives the text of its entry.
QString nText::Text2Str(const QVariant& value) const
{
    switch (m_edit) {
    case RFC: {
        const QString t = value.toString();
        // Cuts at 4 and 10: a full 13-character key shows as 4, 6 and 3 characters joined by
        // hyphens.
        if (t.length() > 10) return t.left(4) + QLatin1Char('-') + t.mid(4, 6) + QLatin1Char('-') + t.mid(10);
        if (t.length() >= 4 && t.length() <= 10 && t.length() > 4) return t.left(4) + QLatin1Char('-') + t.mid(4);
        return t;
    }
    case Catalogos:
    case GetId: return value.toInt() > 0 ? QString::number(value.toInt()) : QString();
    case fecha: {
        const QDate d = value.toDate();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    case hora: {
        const QString t = value.toString();
        // An hour is shown when it has its four digits and is left empty otherwise.
        return t.length() == 4 ? t.left(2) + QLatin1Char(':') + t.right(2) : QString();
    }
    case ComboList:
    case ComboCatalogo:
        // an entry may carry the empty text as its value (a rule's default code): chosen, it shows
        for (int i : m_orden)
            if (value.isValid() && m_lista[i].Dato == value) return m_lista[i].Texto;
        return QString();
    case numeros: {
        const double d = value.toDouble();
        if (d == 0) return QString();
        return Num2Str(value);
    }
    default: return value.toString();
    }
}

QString nText::FormatText() const
{
    switch (m_edit) {
    case numeros: {
        const double v = m_text.toDouble();
        // Zero shows as blank unless EditNumeroShowCero is on.
        if (v == 0 && !m_editNumeroShowCero) return QString();
        const int d = qMax(decimals(), 0);
        QString r;
        if (m_editNumeroComas) {
            // A fixed locale, so the comma and the point do not depend on the system: 1234.5 with
            // two decimals gives 1,234.50.
            QLocale c(QLocale::English, QLocale::UnitedStates);
            r = c.toString(v, 'f', d);
        } else {
            r = QString::number(v, 'f', d);
        }
        // With EditNumeroFixed off the padding goes again, 1,234.50 to 1,234.5; testing for the
        // point protects the zeros of a whole number.
        if (!m_editNumeroFixed && r.contains(QLatin1Char('.'))) {
            while (r.endsWith(QLatin1Char('0'))) r.chop(1);
            if (r.endsWith(QLatin1Char('.'))) r.chop(1);
        }
        return r;
    }
    case fecha: {
        const QDate d = m_text.toDate();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    case hora: {
        const QString t = m_text.toString();
        return t.isEmpty() ? QString() : t.left(2) + QLatin1Char(':') + t.mid(2);
    }
    case RFC: {
        const QString t = m_text.toString();
        if (t.isEmpty()) return QString();
        QString r = t.left(4) + QLatin1Char('-') + t.mid(4, 6);
        if (t.length() > 10) r += QLatin1Char('-') + t.mid(10);
        return r;
    }
    case Catalogos:
    case GetId:
    case ComboCatalogo: {
        if (m_text.toInt() == 0 && !m_editNumeroShowCero) return QString();
        return m_text.toString();
    }
    case ComboList:
        for (const Item& it : m_lista)
            if (m_text.isValid() && it.Dato == m_text) return it.Texto;
        return QString();
    default: return m_text.toString();
    }
}

// Reads day/month/year and rewrites text in the form dd/MM/yyyy, even when the answer is false.
// With fill, missing parts come from the default date or else from today, so "5" means day 5 of
// that month.
bool nText::ValidaFecha(QString& text, bool fill) const
{
    const QDate base = m_default.toDate().isValid() ? m_default.toDate() : QDate::currentDate();
    const QString t = text.trimmed();
    const int s1 = int(t.indexOf(QLatin1Char('/')));
    const QString rest1 = s1 >= 0 ? t.mid(s1 + 1) : QString();
    const int s2 = int(rest1.indexOf(QLatin1Char('/')));
    const QString yearText = s2 >= 0 ? rest1.mid(s2 + 1) : QString();
    // The day is read from the whole text, so it relies on ValEntero stopping at the first slash.
    int day = int(NewModule::ValEntero(t));
    int month = int(NewModule::ValEntero(rest1));
    int year = int(NewModule::ValEntero(yearText));
    // Tells a typed year "00" from a missing one, as both read as 0: the first becomes 2000, the
    // second is filled from the base.
    const bool year2000 = yearText.trimmed().startsWith(QLatin1String("00"));
    if (year2000 && year == 0) year = 2000;
    if (fill) {
        if (day == 0) day = base.day();
        if (month == 0) month = base.month();
        if (year == 0) year = base.year();
    }
    // Two-digit years are split at 50: 50 becomes 2050 and 51 becomes 1951.
    if (year < 100) year += year > 50 ? 1900 : 2000;
    text = QStringLiteral("%1/%2/%3").arg(day, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')).arg(year);
    const QDate d(year, month, day);
    // The comparison also refuses years of three digits: 500 is written as "500" above, but QDate
    // gives "0500".
    return d.isValid() && d.toString(QStringLiteral("dd/MM/yyyy")) == text;
}

// Rewrites text as four digits when it answers true; a refused hour leaves it as it was.
bool nText::ValidHour(QString& text) const
{
    const QString fallback =
        !m_default.toString().isEmpty() ? m_default.toString() : QTime::currentTime().toString(QStringLiteral("HHmm"));
    QString t = OnlyDigits(text);
    if (t.length() == 1) t = QLatin1Char('0') + t + QStringLiteral("00");
    else if (t.length() == 2) t += QStringLiteral("00");
    else if (t.length() == 3) t = t.left(2) + QLatin1Char('0') + t.mid(2);
    else if (t.length() > 4) t = t.left(4);
    if (t.isEmpty()) {
        // Empty input is accepted: it stays empty if EditPermiteCero is on, and otherwise becomes
        // the default or the current time.
        text = m_editPermiteCero ? QString() : fallback;
        return true;
    }
    const int hh = t.left(2).toInt();
    const int mm = t.mid(2).toInt();
    // 24:00 closes a day; any later minute of hour 24 is not a time
    if (hh > 24 || mm > 59 || (hh == 24 && mm != 0)) return false;
    text = t;
    return true;
}

// Completes the name and refuses nothing: with "txt" as the extension, "report" and "report." both
// become "report.txt".
bool nText::ChecaExt(QString& text) const
{
    if (m_dialogDefaultExt.isEmpty() || text.isEmpty()) return true;
    if (!text.contains(QLatin1Char('.')))
        text += QLatin1Char('.') + m_dialogDefaultExt;
    else if (text.endsWith(QLatin1Char('.')))
        text += m_dialogDefaultExt;
    return true;
}

bool nText::ChecaInconv(const QString& text)
{
    static const QString words = QStringLiteral(
        "BUEI BUEY CACA CACO CAGA CAGO CAKA CAKO COGE COGI COJA COJE COJI COJO COLA CULO FALO FETO GETA GUEI GUEY "
        "JETA JOTO KACA KACO KAGA KAGO KAKA KAKO KOGE KOGI KOJA KOJE KOJI KOJO KOLA KULO LILO LOCA LOCO LOKA LOKO "
        "MAME MAMO MEAR MEAS MEON MIAR MION MOCO MOKO MULA MULO NACA NACO PEDA PEDO PENE PIPI PITO POPO PUTA PUTO "
        "QULO RATA ROBA ROBE ROBO RUIN SENO TETA VUEI VUEY WUEI WUEY");
    const QString four = text.left(4);
    // A shorter text must stop here, because contains() would find it inside one of the words; an
    // empty one would match too.
    if (four.length() < 4) return false;
    return words.contains(four, Qt::CaseInsensitive);
}

// Digits are weighted 1, 2, 1, 2 from the left and the digits of each product are added:
// 1234567890 gives 1+4+3+8+5+3+7+7+9+0 = 47, so the check digit is 3. Missing positions and
// characters that are no digit count as 0.
QChar nText::nssCheckDigit(const QString& first10)
{
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        const QChar c = i < first10.size() ? first10[i] : QLatin1Char('0');
        const int digit = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
        const int p = digit * (i % 2 == 0 ? 1 : 2);
        sum += p / 10 + p % 10;
    }
    // A sum that is a multiple of 10 has to give 0, since 10 would not fit in one digit.
    const int check = sum % 10 == 0 ? 0 : 10 - sum % 10;
    return QChar('0' + check);
}

void nText::beepIf(bool cond)
{
    if (cond) NewModule::Beep();
}

// Accepts an empty or all-zero number by clearing it, and completes one of ten digits: 1234567890
// becomes 12345678903. While m_lastKey is 0 a failure is answered with false alone, without a
// sound or a question.
bool nText::ChecaNSS(QString& text)
{
    text = text.trimmed();
    if (NewModule::Val(text) == 0) { // every digit a zero (or none at all)
        text.clear();
        return true;
    }
    if (text.length() < 10) {
        beepIf(m_lastKey != 0);
        return false;
    }
    const QChar check = nssCheckDigit(text.left(10));
    if (text.length() == 10) text += check;
    const QChar last = text.at(text.length() - 1);
    if (last == check) return true;
    if (m_lastKey == 0) return false;
    NewModule::Beep();
    const int answer = NewModule::MsgBox(QStringLiteral("No checa el dígito verificador ") + last + QStringLiteral(" contra ") +
                                             check + QStringLiteral(".") + QStringLiteral("\r\n¿Lo dejamos así?"),
                                         NewModule::vbYesNo | NewModule::vbDefaultButton2 | NewModule::vbQuestion,
                                         QStringLiteral("Validar número IMSS"));
    // Yes keeps the number although its last digit does not match; with another answer focusBack
    // is called and the number is refused.
    if (answer == NewModule::vbYes) return true;
    focusBack(-1);
    return false;
}
