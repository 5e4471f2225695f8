/*
 * Binds the shared puzzle description to its document and turns the per-cell texts of match-3 into
 * cell values. LoadWordsDesc fills the record; ReadMatch3Board then checks that the texts cover
 * the board and calls BuildMatch3Cells, which walks words and has NumberAt read each of the five
 * texts at the same offset. That shared offset is what ties the texts together, so they must have
 * the same layout, line breaks included.
 */
#include "WordsFormat.h"

#include <climits>

#include "XmlDocument.h"

void DeclareSchema(MemberTiXmlBinding<TMemoryDesc>& schema)
{
    schema.AddMember("name", &TMemoryDesc::name);
    schema.AddMember("cnt", &TMemoryDesc::cnt);
}

// sprites and current_state are run-time state of the game and have no element.
void DeclareSchema(MemberTiXmlBinding<TSpriteStates>& schema)
{
    schema.AddMember("States", &TSpriteStates::States);
    schema.AddMember("position", &TSpriteStates::position);
    schema.AddMember("need_state", &TSpriteStates::need_state);
}

void DeclareSchema(MemberTiXmlBinding<TSpecialCounter>& schema)
{
    schema.AddMember("type_name", &TSpecialCounter::type_name);
    schema.AddMember("x", &TSpecialCounter::x);
    schema.AddMember("y", &TSpecialCounter::y);
    schema.AddMember("random", &TSpecialCounter::random).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TCellCounterGui>& schema)
{
    schema.AddMember("position", &TCellCounterGui::position).SetOptional();
    schema.AddMember("counter_type", &TCellCounterGui::counter_type);
    schema.AddMember("index", &TCellCounterGui::index).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TSpecialObjectUp>& schema)
{
    schema.AddMember("name", &TSpecialObjectUp::name).SetOptional();
    schema.AddMember("index", &TSpecialObjectUp::index).SetOptional();
}

// The two optional members depend on the type: param1 serves Points and object_name serves
// Inventory.
void DeclareSchema(MemberTiXmlBinding<TBonusDesc>& schema)
{
    schema.AddMember("index", &TBonusDesc::index);
    schema.AddMember("type", &TBonusDesc::type);
    schema.AddMember("animation", &TBonusDesc::animation);
    schema.AddMember("object_name", &TBonusDesc::object_name).SetOptional();
    schema.AddMember("param1", &TBonusDesc::param1).SetOptional();
}

// Puzzle is the one required member; the others are optional because each game's document gives
// its own subset. The calls follow the order of the elements in the file, so a new member belongs
// where its element stands.
void DeclareSchema(MemberTiXmlBinding<TWordsDesc>& schema)
{
    schema.AddMember("Puzzle", &TWordsDesc::Puzzle);
    schema.AddMember("border_spt", &TWordsDesc::border_spt).SetOptional();
    schema.AddMember("border_local_position", &TWordsDesc::border_local_position).SetOptional();
    schema.AddMember("Memory_Desc", &TWordsDesc::Memory_Desc).SetOptional();
    schema.AddMember("Sprites_Desc_States", &TWordsDesc::Sprites_Desc_States).SetOptional();
    schema.AddMember("words", &TWordsDesc::words).SetOptional();
    schema.AddMember("iterations_matrix", &TWordsDesc::iterations_matrix).SetOptional();
    schema.AddMember("alpha_matrix", &TWordsDesc::alpha_matrix).SetOptional();
    schema.AddMember("special_counters_pos", &TWordsDesc::special_counters_pos).SetOptional();
    schema.AddMember("find_counters_interface_pos", &TWordsDesc::find_counters_interface_pos).SetOptional();
    schema.AddMember("bonuses_desc_array", &TWordsDesc::bonuses_desc_array).SetOptional();
    schema.AddMember("bonus_matrix", &TWordsDesc::bonus_matrix).SetOptional();
    schema.AddMember("spec_obj_matrix", &TWordsDesc::spec_obj_matrix).SetOptional();
    schema.AddMember("special_objects_up", &TWordsDesc::special_objects_up).SetOptional();
    schema.AddMember("hint_anim", &TWordsDesc::hint_anim).SetOptional();
    schema.AddMember("divide_anim_arroy", &TWordsDesc::divide_anim_arroy).SetOptional();
    schema.AddMember("gun_anim", &TWordsDesc::gun_anim).SetOptional();
    schema.AddMember("trap_anim", &TWordsDesc::trap_anim).SetOptional();
    schema.AddMember("arroy_pos", &TWordsDesc::arroy_pos).SetOptional();
    schema.AddMember("gun_delta_pos", &TWordsDesc::gun_delta_pos).SetOptional();
    schema.AddMember("gun_delta_pos_kernel", &TWordsDesc::gun_delta_pos_kernel).SetOptional();
    schema.AddMember("gun_default_strings", &TWordsDesc::gun_default_strings).SetOptional();
    schema.AddMember("time_spawn_period", &TWordsDesc::time_spawn_period).SetOptional();
    schema.AddMember("time_gun_spawn", &TWordsDesc::time_gun_spawn).SetOptional();
    schema.AddMember("arroy_rotation", &TWordsDesc::arroy_rotation).SetOptional();
    schema.AddMember("divide_min_lim", &TWordsDesc::divide_min_lim).SetOptional();
    schema.AddMember("divide_max_lim", &TWordsDesc::divide_max_lim).SetOptional();
    schema.AddMember("divide_life_Time", &TWordsDesc::divide_life_Time).SetOptional();
    schema.AddMember("accept_particle", &TWordsDesc::accept_particle).SetOptional();
    schema.AddMember("width", &TWordsDesc::width).SetOptional();
    schema.AddMember("height", &TWordsDesc::height).SetOptional();
    schema.AddMember("step", &TWordsDesc::step).SetOptional();
    schema.AddMember("width_segment", &TWordsDesc::width_segment).SetOptional();
    schema.AddMember("height_segment", &TWordsDesc::height_segment).SetOptional();
    schema.AddMember("random_objects", &TWordsDesc::random_objects).SetOptional();
    schema.AddMember("min_time_limit", &TWordsDesc::min_time_limit).SetOptional();
    schema.AddMember("max_time_limit", &TWordsDesc::max_time_limit).SetOptional();
    schema.AddMember("prompt_time_min_limit", &TWordsDesc::prompt_time_min_limit).SetOptional();
    schema.AddMember("prompt_time_max_limit", &TWordsDesc::prompt_time_max_limit).SetOptional();
    schema.AddMember("prompt_life_time", &TWordsDesc::prompt_life_time).SetOptional();
    schema.AddMember("back_counter_spt", &TWordsDesc::back_counter_spt).SetOptional();
    schema.AddMember("wall_spt", &TWordsDesc::wall_spt).SetOptional();
    schema.AddMember("back_counter_check_spt1", &TWordsDesc::back_counter_check_spt1).SetOptional();
    schema.AddMember("back_counter_check_spt2", &TWordsDesc::back_counter_check_spt2).SetOptional();
    schema.AddMember("back_counter_check_spt3", &TWordsDesc::back_counter_check_spt3).SetOptional();
    schema.AddMember("back_counter_check_spt4", &TWordsDesc::back_counter_check_spt4).SetOptional();
    schema.AddMember("back_counter_check_spt5", &TWordsDesc::back_counter_check_spt5).SetOptional();
    schema.AddMember("back_translate_1", &TWordsDesc::back_translate_1).SetOptional();
    schema.AddMember("back_translate_2", &TWordsDesc::back_translate_2).SetOptional();
    schema.AddMember("back_translate_3", &TWordsDesc::back_translate_3).SetOptional();
    schema.AddMember("back_translate_4", &TWordsDesc::back_translate_4).SetOptional();
    schema.AddMember("back_translate_5", &TWordsDesc::back_translate_5).SetOptional();
}

bool LoadWordsDesc(const char* path, TWordsDesc* desc)
{
    return LoadXmlDocument(path, kWordsDescRoot, desc);
}

namespace {

// A fixed ASCII set, independent of the locale. Unlike isspace it also takes a negative char, so
// the bytes of a UTF-8 letter simply count as not blank.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The decimal number at a position of a per-cell text: white space skipped, an optional sign, the digits up to
// the first non-digit; 0 when there are none or the position lies past the end. Long digit runs saturate.
int NumberAt(const std::string& text, size_t pos)
{
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    bool negative = false;
    // One sign is consumed, whichever it is; after a second one, as in "+-5", no digit follows and
    // the result is 0.
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    long long value = 0;
    // Once the value exceeds INT_MAX further digits are passed over without being added, so it
    // stays below about ten times INT_MAX and cannot overflow a long long. For "99999999999" it
    // stops at 9999999999, which is then clamped to INT_MAX.
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        if (value <= INT_MAX) value = value * 10 + (text[pos] - '0');
    // The sign is applied before clamping so that "-2147483648" gives INT_MIN exactly, though its
    // digits alone exceed INT_MAX.
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

std::vector<TMatch3CellCodes> BuildMatch3Cells(const TWordsDesc& desc)
{
    std::vector<TMatch3CellCodes> cells;
    for (size_t pos = 0; pos < desc.words.size(); ++pos) {
        // Blanks make no cell but still advance the offset, which keeps the other texts in step
        // with words.
        if (IsBlank(desc.words[pos])) continue;
        TMatch3CellCodes cell;
        // The number runs on to the next non-digit, so blanks are what separate values: "1 2"
        // gives cells of 1 and 2, while "12" gives two cells of 12 and 2.
        cell.code = NumberAt(desc.words, pos);
        // If this text has a blank where words has a cell, NumberAt moves on to the next number,
        // so a shifted text gives a neighbour's value instead of 0.
        cell.iterations = NumberAt(desc.iterations_matrix, pos);
        cell.bonus = NumberAt(desc.bonus_matrix, pos);
        cell.alpha = NumberAt(desc.alpha_matrix, pos);
        cell.special = NumberAt(desc.spec_obj_matrix, pos);
        cells.push_back(cell);
    }
    return cells;
}

bool ReadMatch3Board(const TWordsDesc& desc, std::vector<TMatch3CellCodes>* cells)
{
    if (!cells) return false;
    // Emptied before the checks, so that each refusal below leaves no cells of an earlier board
    // behind.
    cells->clear();
    // Both sides are tested separately because two negative sizes would have a positive product.
    if (desc.width <= 0 || desc.height <= 0) return false;
    // Widened before multiplying: 65536 x 65536 would overflow an int. Nothing is allocated from
    // this number until words has proved to hold that many cells.
    const long long wanted = static_cast<long long>(desc.width) * desc.height;
    // Where the board's last cell stands in words: every present text must reach it.
    long long seen = 0;
    size_t last = 0;
    // Stops at the board's last cell, so anything after it in words does not lengthen what the
    // other texts must cover. For a 2 x 2 board written "1 1", line break, "1 1", the cells stand
    // at 0, 2, 4 and 6, and last ends as 6.
    for (size_t pos = 0; pos < desc.words.size() && seen < wanted; ++pos)
        if (!IsBlank(desc.words[pos])) {
            ++seen;
            last = pos;
        }
    if (seen < wanted) return false;
    // With last at 6 a present text needs at least 7 characters; one of 6 is refused. The test is
    // of length alone, so a character there that is no digit passes and reads as 0.
    for (const std::string* text : {&desc.iterations_matrix, &desc.bonus_matrix, &desc.alpha_matrix,
                                    &desc.spec_obj_matrix})
        if (!text->empty() && text->size() <= last) return false;
    std::vector<TMatch3CellCodes> all = BuildMatch3Cells(desc);
    // This can only shorten the list, since words was found to hold at least the wanted number of
    // cells; surplus cells at the end are dropped.
    all.resize(static_cast<size_t>(wanted));
    *cells = std::move(all);
    return true;
}
