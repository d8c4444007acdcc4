#include "logic/core/textservice.h"

namespace {

struct Step {
    char16_t from;
    char16_t to;   // 0: removed
    bool operatorStep;
};

// The replacement steps in their order; the operator steps are those that
// sanitizeTextKeepOperators leaves out.
constexpr Step steps[] = {
    {u'\'', u'\u2018', false}, {u'?', u'\uFF1F', false}, {u'.', u'\u3002', false}, {u'*', 0, false},
    {u'%', u'\uFF05', false},  {u'!', u'\uFF01', false}, {u'$', u'\uFFE5', false}, {u'&', u'\uFF06', false},
    {u',', u'\uFF0C', false},  {u'(', u'\uFF08', true},  {u')', u'\uFF09', true},  {u'+', u'\uFF0B', true},
    {u'-', u'\uFF0D', true},   {u'/', 0, true},          {u'@', u'\uFF20', false}, {u'^', 0, false},
    {u'~', u'\uFF5E', false},  {u'`', 0, false},         {u'"', u'\u201C', false},
};

QString normalise(const QString& text, bool keepOperators)
{
    // No replacement produces a character that a later step replaces, so one
    // pass per character gives the same result as the steps run in order.
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const Step* hit = nullptr;
        for (const Step& s : steps) {
            if (c.unicode() == s.from && !(keepOperators && s.operatorStep)) {
                hit = &s;
                break;
            }
        }
        if (!hit)
            out.append(c);
        else if (hit->to)
            out.append(QChar(hit->to));
    }
    return out;
}

QString escapeLike(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    return out;
}

} // namespace

QString sanitizeText(const QString& text)
{
    return normalise(text, false);
}

QString sanitizeTextKeepOperators(const QString& text)
{
    return normalise(text, true);
}

QStringList searchKeyForms(const QString& typed)
{
    const QString key = typed.trimmed();
    if (key.isEmpty())
        return {};
    // The same key with the full-width brackets and signs that sanitizeText and a Chinese
    // input method write, in the ASCII form the dialogs keep.
    QString ascii = key;
    ascii.replace(QChar(0xFF08), QLatin1Char('(')).replace(QChar(0xFF09), QLatin1Char(')'));
    ascii.replace(QChar(0xFF0B), QLatin1Char('+')).replace(QChar(0xFF0D), QLatin1Char('-'));
    QStringList forms{key};
    for (const QString& f : {sanitizeTextKeepOperators(key), sanitizeText(key), ascii}) {
        if (!forms.contains(f))
            forms << f;
    }
    return forms;
}

QString likeContains(const QString& text)
{
    return QLatin1Char('%') + escapeLike(text) + QLatin1Char('%');
}

QString likeStartsWith(const QString& text)
{
    return escapeLike(text) + QLatin1Char('%');
}

QString likeAnyForm(const QStringList& fields, const QString& typed, QVariantList& params)
{
    QStringList forms{typed};
    for (const QString& form : {sanitizeText(typed), sanitizeTextKeepOperators(typed)}) {
        if (!forms.contains(form))
            forms << form;
    }
    QStringList ors;
    for (const QString& f : fields) {
        for (const QString& form : std::as_const(forms)) {
            ors << f + QStringLiteral(" like ? escape '\\'");
            params << likeContains(form);
        }
    }
    return QLatin1Char('(') + ors.join(QStringLiteral(" or ")) + QLatin1Char(')');
}
