// maketemplates DESCRIPTION FOLDER: writes the import templates described in
// DESCRIPTION (see resources/templates/import_templates.txt) as .xlsx workbooks into
// FOLDER, one sheet each, named like its file, holding the column captions in its
// first row; the captions of columns that must be filled in are red.
#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One caption line of the description; required when the line began with '*'.
struct Column {
    std::string caption;
    bool required = false;
};

// One [name] section; its name is used for both the sheet and the file.
struct Template {
    std::string name;
    std::vector<Column> columns;
};

// Strips spaces, tabs, CR and LF from both ends; an all-blank line gives '', e.g. "  *编号\r"
// becomes "*编号".
std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Appends the templates in file order; the first bad line stops the read with a path:line message
// and false.
bool readDescription(const char* path, std::vector<Template>& out)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "maketemplates: cannot read %s\n", path);
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = trimmed(line);
        // Blank lines and '#' lines are skipped only after trimming, so indented comments are
        // skipped too.
        if (line.empty() || line[0] == '#')
            continue;
        // "[ 商品 ]" starts the template "商品": the name is trimmed inside the brackets; a section
        // with no captions yields a sheet with no columns.
        if (line.front() == '[' && line.back() == ']') {
            const std::string name = trimmed(line.substr(1, line.size() - 2));
            // The name becomes part of a file path in FOLDER, so an empty name or one holding '/'
            // or ".." is refused.
            if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
                std::fprintf(stderr, "maketemplates: %s:%d: bad template name\n", path, number);
                return false;
            }
            out.push_back({name, {}});
            continue;
        }
        if (out.empty()) {
            std::fprintf(stderr, "maketemplates: %s:%d: caption before the first [name]\n", path, number);
            return false;
        }
        Column c;
        // "* 名称" gives the required caption "名称"; a lone "*" gives a required, empty caption.
        c.required = line[0] == '*';
        c.caption = trimmed(c.required ? line.substr(1) : line);
        out.back().columns.push_back(c);
    }
    return true;
}

// Writes to "<name>.xlsx.part" and renames it only after workbook_close succeeds, so "<name>.xlsx"
// is only ever replaced by a complete workbook.
bool writeTemplate(const Template& t, const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / (t.name + ".xlsx");
    const std::filesystem::path temp = folder / (t.name + ".xlsx.part");
    lxw_workbook* wb = workbook_new(temp.string().c_str());
    if (!wb)
        return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, t.name.c_str());
    // Both caption formats are bold; only the required one is also red.
    lxw_format* plain = workbook_add_format(wb);
    format_set_bold(plain);
    lxw_format* red = workbook_add_format(wb);
    format_set_bold(red);
    format_set_font_color(red, LXW_COLOR_RED);
    for (size_t i = 0; i < t.columns.size(); ++i) {
        const Column& c = t.columns[i];
        worksheet_write_string(ws, 0, lxw_col_t(i), c.caption.c_str(), c.required ? red : plain);
        // Each captioned column gets width 14 and no format of its own.
        worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), 14, nullptr);
    }
    // Freezes the first row so the captions stay visible while scrolling.
    worksheet_freeze_panes(ws, 1, 0);
    if (workbook_close(wb) != LXW_NO_ERROR)
        return false;
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    return !ec;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: maketemplates DESCRIPTION FOLDER\n");
        return 2;
    }
    std::vector<Template> templates;
    if (!readDescription(argv[1], templates))
        return 1;
    const std::filesystem::path folder(argv[2]);
    std::error_code ec;
    // An already existing folder is no error; only a failure to create it stops the run.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "maketemplates: cannot make %s\n", argv[2]);
        return 1;
    }
    // Stops at the first template that cannot be written; workbooks already written stay in place.
    for (const Template& t : templates) {
        if (!writeTemplate(t, folder)) {
            std::fprintf(stderr, "maketemplates: cannot write %s.xlsx\n", t.name.c_str());
            return 1;
        }
    }
    return 0;
}
