#include "game/gym/dialogs/level_dialog.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "core/render/renderer.h"
#include "core/script/lua_table.h"
#include "core/sound/sound.h"
#include "core/ui/message.h"
#include "core/ui/text_window.h"
#include "core/ui/window_manager.h"
#include "game/assets/game_asset_maps.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/dialogs/image_button.h"
#include "game/gym/model/level_model.h"
#include "game/gym/model/level_support.h"
#include "game/gym/model/script_tables.h"
#include "game/profile/game_profile.h"
#include "game/sprite/brellum_sprite.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/layered_anim_sprite.h"
#include "game/sprite/state_anim.h"

using level_support::Text;

namespace {

constexpr const char* kBlackOutline = "<outline color=\"00000C\" size=\"2\">";
constexpr const char* kExpertOutline = "<outline color=\"0E343D\" size=\"2\">";
constexpr const char* kScoreOutline = "<outline color=\"103639\" size=\"2\">";
// The colour text is kept exactly as the game has always written it.
constexpr const char* kTotalOutline = "<outline color=\"EB490Bh\" size=\"2\">";
constexpr const char* kWinTitleOutline = "<outline color=\"1C718E\" size=\"2\">";
constexpr const char* kIntroTitleOutline = "<outline color=\"1D719F\" size=\"2\">";
constexpr const char* kFigurePath = "assets/images/characters/customers/hungrymanc/stand/";
constexpr const char* kSound = "assets/audio/sfx/machine_fix.ogg";

TColor Rgb(int r, int g, int b) { return TColor{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

std::shared_ptr<TSprite> Picture(const char* name) { return TSprite::Create(0, GetGameTexture(name)); }

std::shared_ptr<KRTTextSprite> TextSprite(int width, int height, int align, int size, const TColor& color) {
  auto sprite = KRTTextSprite::Create(0);
  sprite->SetText(str(""), width, height, align, TLevelDialog::kFont, size, color);
  return sprite;
}

std::shared_ptr<KRAnimSprite> Figure(const char* body, const char* under, const TColor& tint) {
  auto figure = KRAnimSprite::Create(0);
  figure->AddLayer();
  figure->AddStates(str(kFigurePath) + body, 0, 0);
  figure->AddStates(str(kFigurePath) + under, 1, 0);
  figure->LinkSections();
  figure->Start(0, "DoAnimRep");
  figure->SetColor(tint, 1, 0);
  return figure;
}

// The art folder a customer's animation lies in (".../customers/<folder>/..."), or empty.
str CustomerArtFolder(const str& animationPath) {
  const std::string path = animationPath.c_str();
  constexpr const char* kFolder = "customers/";
  const size_t start = path.find(kFolder);
  if (start == std::string::npos) return str("");
  const size_t from = start + std::char_traits<char>::length(kFolder);
  const size_t end = path.find('/', from);
  return str(path.substr(from, end == std::string::npos ? std::string::npos : end - from).c_str());
}

// The colour code (as TBrellumStateAnim::SetColorCode reads it) of the day's first customer
// drawn with the art of `artName` (its folder's name, in any case): the clothes a picture of
// that customer should wear. 0, the untinted look, when none is to come.
int FirstColourOfArt(const TLevelModel& model, const str& artName) {
  str wanted = artName;
  wanted.ToLower();
  const TBrellumCustomer* first = nullptr;
  for (const auto& customer : model.GetCustomers()) {
    str art = customer->GetName();
    art.ToLower();
    if (art == wanted && (!first || customer->GetArrivalDelay() < first->GetArrivalDelay())) first = customer.get();
  }
  return first ? first->GetColour() : 0;
}

void Place(const std::shared_ptr<TSprite>& sprite, float x, float y) {
  if (sprite) sprite->SetSpec(TDrawSpec(TVec2{x, y}, sprite->GetSpec().alpha, 1.0f, 0));
}

void Place(const std::shared_ptr<KRTTextSprite>& sprite, float x, float y) {
  if (sprite) sprite->SetPosition(x, y);
}

// A text sprite placed by the middle of its box.
void PlaceCentred(const std::shared_ptr<KRTTextSprite>& sprite, float x, float y) {
  if (!sprite) return;
  const TRect box = sprite->GetTextRect();
  sprite->SetPosition(x - static_cast<float>(box.Width()) / 2, y - static_cast<float>(box.Height()) / 2);
}

// From a square's middle to the middle of the label beside it.
constexpr float kLabelOffset = 62;

// The menu button: under the continue button (and the expert line) on the won card, left
// of the restart button on the lost card.
constexpr int kWonMenuX = 335, kWonMenuY = 462;
constexpr int kLostMenuX = 240, kLostMenuY = 422;
// The lost card's tip stands under its buttons, apart from what happened, clear of the
// frame's corners; two lines fit there.
constexpr int kTipWidth = 440;
constexpr int kTipTop = 466;

void Place(const std::shared_ptr<KRAnimSprite>& sprite, float x, float y) {
  if (sprite) sprite->SetPosition(x, y);
}

void DrawAt(TSprite* sprite, const TDrawSpec& origin) {
  if (sprite) sprite->Draw(origin, -1);
}

int PlayerInt(const str& key, int defaultValue) {
  TGameProfile* profile = GetGameProfile();
  return profile ? profile->GetPlayerInt(key, defaultValue) : defaultValue;
}

}  // namespace

TLevelDialog::TLevelDialog(TLevelModel* game) : game_(game) {
  SetPosition(0, 0);
  SetSize(800, 600);
  backdrop_ = TSprite::Create(0);
  popupFrame_ = TSprite::Create(0);
  servedFigure_ = Figure("idle0_l1.xml", "idle0_l0.xml", Rgb(0, 133, 255));
  lostFigure_ = Figure("angry1_l1.xml", "angry1_l0.xml", Rgb(255, 0, 0));
  for (int i = 0; i < 2; ++i) {
    squares_[i] = Picture("assets/images/ui/buttons/levelendsquare01");
    labels_[i] = TextSprite(150, 50, 5, 18, Rgb(231, 250, 250));
    labels_[i]->SetString(Text(i == 0 ? "happylabel" : "sadlabel"));
  }
  gauges_[0] = Picture("assets/images/ui/common/gauge04");
  gauges_[1] = Picture("assets/images/ui/common/gauge03");
  servedCount_ = TextSprite(50, 50, 5, 20, Rgb(168, 242, 225));
  lostCount_ = TextSprite(50, 50, 5, 20, Rgb(168, 242, 225));
  mainText_ = TextSprite(460, 120, 0, 18, Rgb(168, 242, 225));
  tip_ = TextSprite(kTipWidth, 50, 1, 16, Rgb(255, 226, 140));
  expertReached_ = TextSprite(300, 30, 5, 20, Rgb(255, 255, 255));
  expertReached_->SetVisible(false);
  scoreLabel_ = TextSprite(150, 50, 5, 18, Rgb(255, 255, 255));
  score_ = TextSprite(150, 50, 5, 24, Rgb(255, 255, 255));
  totalLabel_ = TextSprite(150, 50, 5, 18, Rgb(255, 255, 255));
  total_ = TextSprite(150, 50, 5, 24, Rgb(255, 255, 255));
  expertIcon_ = Picture("assets/images/ui/buttons/icon/iconexpert");
  for (auto& prize : prizes_) prize = Picture("assets/images/ui/common/upgradeprize");
  sound_ = GetGameSound(kSound, true, 1000);
}

TLevelDialog::~TLevelDialog() {
  DetachAll();
  held_.clear();
}

template <class W>
W* TLevelDialog::Make(std::unique_ptr<W> window) {
  W* raw = window.get();
  held_.push_back(std::move(window));
  return raw;
}

void TLevelDialog::Attach(TWindow* window, int x, int y) {
  if (!window) return;
  window->SetPosition(x, y);
  if (window->GetParent() == this) return;
  for (auto it = held_.begin(); it != held_.end(); ++it)
    if (it->get() == window) {
      std::unique_ptr<TWindow> owned = std::move(*it);
      held_.erase(it);
      AddChild(std::move(owned), false);
      return;
    }
}

void TLevelDialog::DetachAll() {
  for (TWindow* child : GetChildren()) {
    std::unique_ptr<TWindow> owned = RemoveChild(child);
    if (owned) held_.push_back(std::move(owned));
  }
}

bool TLevelDialog::HandleMessage(TMessage* message) {
  // The image buttons speak to the level; any other message goes on up as usual.
  if (message->GetType() != kLevelButtonMessage) return false;
  if (TWindow* parent = GetParent()) parent->HandleMessage(message);
  return true;
}

void TLevelDialog::SetupTexts(const str& background, const str& introText, const str& winText, const str& loseText,
                              const str& fourthText, bool endless, bool hideExpertLine) {
  backdrop_->SetTexture(GetGameTexture(background));
  const TColor white = Rgb(255, 255, 255);
  if (!introText_) introText_ = Make(std::make_unique<TText>());
  introText_->Setup(introText, 325, 400, 4, kFont, 18, white);
  if (endless) {
    if (!endlessText_) endlessText_ = Make(std::make_unique<TText>());
    TGameProfile* profile = GetGameProfile();
    const str text = profile && profile->GetCurrentGameMode() == 1 ? Text("endless.brellum.intro.easy") : str("");
    endlessText_->Setup(text, 325, 400, 4, kFont, 18, white);
  }
  if (!introTitle_) introTitle_ = Make(std::make_unique<TText>());
  introTitle_->Setup(str(""), 800, 600, 1, kFont, 28, white);
  if (!goalLine_) goalLine_ = Make(std::make_unique<TText>());
  goalLine_->Setup(str(""), 800, 50, 5, kFont, 22, Rgb(234, 123, 70));
  goalLine_->SetPosition(400, 150);
  if (!expertLine_) expertLine_ = Make(std::make_unique<TText>());
  expertLine_->Setup(str(""), 800, 50, 5, kFont, 20, white);
  expertLine_->SetPosition(400, 170);

  texts_[0] = introText;
  texts_[1] = winText;
  texts_[2] = loseText;
  texts_[3] = fourthText;

  if (!workoutButton_) {
    workoutButton_ = Make(std::make_unique<TImageButton>());
    workoutButton_->Build("assets/images/ui/buttons/but61", "assets/images/ui/buttons/but63",
                          "assets/images/ui/buttons/but62", "lets_workout", "assets/images/ui/buttons/xl_mask");
    continueButton_ = Make(std::make_unique<TImageButton>());
    continueButton_->Build("assets/images/ui/buttons/but61", "assets/images/ui/buttons/but63",
                           "assets/images/ui/buttons/but62", "continue", "assets/images/ui/buttons/xl_mask");
    restartButton_ = Make(std::make_unique<TImageButton>());
    restartButton_->Build("assets/images/ui/buttons/but74", "assets/images/ui/buttons/but76",
                          "assets/images/ui/buttons/but75", "ui.dialog.restartlevel.title",
                          "assets/images/ui/buttons/green_xl_mask");
    menuButton_ = Make(std::make_unique<TImageButton>());
    menuButton_->Build("assets/images/ui/buttons/but74", "assets/images/ui/buttons/but76",
                       "assets/images/ui/buttons/but75", kMainMenuMessage, "assets/images/ui/buttons/green_xl_mask");
  }
  workoutButton_->SetPosition(335, 380);

  TGameProfile* profile = GetGameProfile();
  player_ = profile ? profile->GetCurrentUserIndex() : -1;
  hideExpertLine_ = hideExpertLine;
  // Both lines span the card, so that their centred texts stand in its middle.
  resultTitle_ = TextSprite(kResultLineWidth, 50, 1, 30, Rgb(231, 250, 250));
  resultSubtitle_ = TextSprite(kResultLineWidth, 50, 1, 20, Rgb(168, 242, 225));
}

void TLevelDialog::ShowMode(int mode) {
  endless_ = game_ && game_->IsEndless();
  mode_ = mode;
  DetachAll();
  tip_->SetString(str(""));
  slideTimeMs_ = 0;
  if (mode == kIntro) {
    backdrop_->GetSpec().alpha = 1.0f;
    ShowIntro();
    popupFrame_->SetTexture(GetGameTexture(kPopupFrame));
    backdrop_->GetSpec().alpha = 0.5f;
    ResetSlide(kSlideStart);
    return;
  }
  if (mode == kWon) {
    if (resultTitle_) resultTitle_->SetString(str(kWinTitleOutline) + Text("wintitle"));
    if (resultSubtitle_) resultSubtitle_->SetString(Text("winsubtitle"));
    mainText_->SetString(texts_[1]);
    popupFrame_->SetTexture(GetGameTexture(kPopupFrame));
    Attach(continueButton_, 335, 380);
    Attach(menuButton_, kWonMenuX, static_cast<int>(slideY_) + kWonMenuY);
  } else {
    // Endless play has no win to miss: its card opens with closing time, and says what the
    // run reached once the level hands it over (SetEndlessRun).
    if (resultTitle_) resultTitle_->SetString(Text(endless_ ? kEndlessEndTitleLabel : "losetitle"));
    if (resultSubtitle_) resultSubtitle_->SetString(endless_ ? str("") : Text("losesubtitle"));
    mainText_->SetString(texts_[2]);
    popupFrame_->SetTexture(GetGameTexture(kPopupFrame));
    Attach(restartButton_, 430, static_cast<int>(slideY_) + 422);
    Attach(menuButton_, kLostMenuX, static_cast<int>(slideY_) + kLostMenuY);
  }
  backdrop_->SetTexture(GetGameTexture(kResultBackground));
  backdrop_->GetSpec().alpha = 0.5f;
  ResetSlide(kSlideStart);
  if (sound_) sound_->Play(false);
}

void TLevelDialog::ShowIntro() {
  const str title = endless_ ? Text("ui.endless.intro.title.brellum") : title_;
  if (introTitle_) {
    introTitle_->SetText(str(kIntroTitleOutline) + title);
    Attach(introTitle_, 0, 150);
  }
  if (introText_) {
    introText_->SetSize(400, 300);
    Attach(introText_, 240, 120);
  }
  if (endlessText_) {
    endlessText_->SetSize(400, 270);
    Attach(endlessText_, 240, 300);
  }
  if (goalLine_) {
    goalLine_->SetSize(600, 400);
    Attach(goalLine_, -5, 170);
  }
  if (expertLine_ && !hideExpertLine_) {
    expertLine_->SetSize(600, 400);
    Attach(expertLine_, -5, 190);
  }
  Attach(workoutButton_, 335, 380);
  BuildIntroOverview();
}

void TLevelDialog::BuildIntroOverview() {
  overview_.reset();
  overviewTitle_.reset();
  // The endless card brings nothing new to look out for: it shows no figure.
  if (!game_ || endless_) return;
  std::unique_ptr<TLuaTable> all(ReadGlobalTable(level_support::ScriptState(), "IntroAnimOverview"));
  std::unique_ptr<TLuaTable> venue(all ? all->GetTable(str::Format("Venue%d", game_->GetVenue()).c_str()) : nullptr);
  std::unique_ptr<TLuaTable> level(venue ? venue->GetTable(str::Format("Level%d", game_->GetLevel()).c_str()) : nullptr);
  if (!level) return;
  const int layers = static_cast<int>(level->GetNumber("nbLayer", 0));
  if (layers <= 0) return;
  const str figure = level->GetString("assetname1", str(""));
  // The clothes layers wear the colour that customer comes in today: from day 1.7 colours
  // score, and a card that shows other clothes than the gym would mislead.
  const TColor clothes = TBrellumStateAnim::ColorOfCode(FirstColourOfArt(*game_, CustomerArtFolder(figure)));
  overview_ = KRAnimSprite::Create(0);
  overview_->AddStates(figure, 0, 0);
  for (int i = 2; i <= layers; ++i) {
    overview_->AddLayer();
    overview_->AddStates(level->GetString(str::Format("assetname%d", i).c_str(), str("")), i - 1, 0);
    overview_->SetColor(clothes, i - 1, 0);
  }
  overviewX_ = static_cast<float>(level->GetNumber("x", 0));
  overviewY_ = static_cast<float>(level->GetNumber("y", 0));
  const float scale = static_cast<float>(level->GetNumber("scale", 1));
  overview_->LinkSections();
  overview_->SetVisible(true);
  overview_->GetSpec().transform.Scale(scale, scale);
  overview_->SetPosition(overviewX_, overviewY_ + slideY_);
  overviewTitleX_ = static_cast<float>(level->GetNumber("tx", 0));
  overviewTitleY_ = static_cast<float>(level->GetNumber("ty", 0));
  overviewTitle_ = TextSprite(100, 50, 5, 16, Rgb(231, 250, 250));
  overviewTitle_->SetString(Text(level->GetString("TittleLabel", str(""))));
  overviewTitle_->SetPosition(overviewTitleX_, overviewTitleY_ + slideY_);
}

void TLevelDialog::SetScores(int score, int passGoal, int expertGoal, bool alwaysPass) {
  const int shownGoal = passGoal / 100 * 100;
  scoreLabel_->SetString(str(kBlackOutline) + Text("scorelabel"));
  score_->SetString(str(kScoreOutline) + str::Format("%d", score));
  const int bestEndless = PlayerInt(str::Format("ArcadeScore%d", game_ ? game_->GetVenue() : 1), 0);
  if (goalLine_ && expertLine_) {
    if (endless_) {
      goalLine_->SetText(str(kBlackOutline) + Text("ui.intro.endless.bestscore") + str::Format("$%d", bestEndless));
    } else {
      goalLine_->SetText(str(kBlackOutline) + Text("goal") + str::Format("%d", shownGoal));
    }
    expertLine_->SetText(str(kExpertOutline) + Text("expertgoal") + str::Format("%d", expertGoal));
  }
  totalLabel_->SetString(str(kBlackOutline) + Text("totalscore"));
  total_->SetString(str(kTotalOutline) + str::Format("%d", PlayerInt(prefs_key::kTotalScore, 0)));
  if (mode_ == kWon || mode_ == kLost) {
    failure_ = score < shownGoal && !alwaysPass;
    if (!failure_) {
      // A day without an expert goal (endless play) has no medal to speak of.
      expertReached_->SetVisible(expertGoal > 0 && score >= expertGoal && !alwaysPass);
      if (expertReached_->IsVisible()) expertReached_->SetString(str(kExpertOutline) + Text(kExpertReachedLabel));
    }
  }
  // A lost day says how far it fell short: the goal it needed beside the cash it earned.
  if (mode_ == kLost && !endless_ && resultSubtitle_)
    resultSubtitle_->SetString(Text(kLostGoalLabel, str::Format("%d", shownGoal), str::Format("%d", score)));
  if (mode_ == kLost && endless_) {
    totalLabel_->SetString(str(kBlackOutline) + Text("ui.intro.endless.bestscore"));
    total_->SetString(str::Format("$%d", bestEndless));
  }
}

void TLevelDialog::SetEndlessRun(int round, int runCash) {
  if (resultSubtitle_)
    resultSubtitle_->SetString(
        Text(kEndlessReachedLabel, str::Format("%d", round), str::Format("%d", runCash)));
  scoreLabel_->SetString(str(kBlackOutline) + Text("ui.endless.roundreached"));
  score_->SetString(str(kScoreOutline) + str::Format("%d", round));
  // "Best cash" names one figure wherever it stands: the best of every run, as the intro
  // shows it, not this run's when an earlier run did better.
  const int stored = PlayerInt(str::Format("ArcadeScore%d", game_ ? game_->GetVenue() : 1), 0);
  totalLabel_->SetString(str(kBlackOutline) + Text("ui.endless.bestcash"));
  total_->SetString(str(kTotalOutline) + str::Format("$%d", std::max(runCash, stored)));
}

void TLevelDialog::SetWhatHappened(const TLostDay& day) {
  const str line = str::Format("%d", day.walkedOutInLine);
  const str machine = str::Format("%d", day.walkedOutAtMachine);
  str happened;
  if (day.walkedOutInLine > 0 && day.walkedOutAtMachine > 0)
    happened = Text(day.matInGym ? kWalkOutsBothLabel : kWalkOutsBothNoMatLabel, line, machine);
  else if (day.walkedOutInLine > 0)
    happened = Text(kWalkOutsInLineLabel, line, str());
  else if (day.walkedOutAtMachine > 0)
    happened = Text(day.matInGym ? kWalkOutsAtMachineLabel : kWalkOutsAtMachineNoMatLabel, machine, str());
  else
    happened = Text(kNoWalkOutsLabel);
  const auto tell = [&](int count, const char* once, const char* times) {
    if (count == 1)
      happened += str(" ") + Text(once);
    else if (count > 1)
      happened += str(" ") + Text(times, str::Format("%d", count), str());
  };
  tell(day.showerBreakdowns, kShowerBrokeLabel, kShowersBrokeLabel);
  tell(day.towelsMissed, kTowelMissedLabel, kTowelsMissedLabel);
  mainText_->SetString(happened);
  const str tip = ChooseTip(day);
  tip_->SetString(tip.length() > 0 ? Text(kTipLabel, tip, str()) : str(""));
}

str TLevelDialog::ChooseTip(const TLostDay& day) const {
  // A tip on something the day never saw would read as its cause.
  if (day.towelsMissed > 0) return Text(kTowelTipLabel);
  if (day.showerBreakdowns > 0) return Text(kShowerTipLabel);
  return texts_[2];
}

void TLevelDialog::SetCounts(int served, int lost) {
  servedCount_->SetString(str::Format("x %d", served));
  lostCount_->SetString(str::Format("x %d", lost));
}

void TLevelDialog::ResetSlide(float start) {
  slideY_ = start;
  arrived_ = false;
  drawnWhileSliding_ = drawnAtRest_ = seenAtRest_ = false;
  DisarmButtons();
  ShowButtonsReady();
  Layout();
}

void TLevelDialog::Animate(int32_t elapsedMs) {
  if (!arrived_) {
    slideTimeMs_ += elapsedMs;
    slideY_ = kSlideStart - static_cast<float>(slideTimeMs_);
    if (slideY_ <= 0) {
      slideY_ = 0;
      arrived_ = true;
      arrivedAt_ = TPlatform::Timer();
    }
    Layout();
  }
  if (arrived_ && !seenAtRest_ && HasBeenShownAtRest()) ArmButtonsOnceSeen();
  ShowButtonsReady();
}

bool TLevelDialog::TakesClicks() const {
  for (const TImageButton* button : {workoutButton_, continueButton_, restartButton_, menuButton_})
    if (button && button->GetParent() == this) return button->IsArmed();
  return false;
}

void TLevelDialog::DisarmButtons() {
  // A card comes while the player is busy in the gym: while it slides in, its buttons pass
  // under a pointer that was aimed at a customer or a machine.
  for (TImageButton* button : {workoutButton_, continueButton_, restartButton_, menuButton_})
    if (button) button->Disarm();
}

bool TLevelDialog::HasBeenShownAtRest() const {
  // The update that ends the slide is not what the player sees: the frame that shows the card
  // at rest comes after it, and on a slow machine long after. This update runs once that
  // frame is on the screen. Where no frame has shown the card at all, nothing is drawn to
  // wait for, and its arrival is all there is. Frames slower than the longest wait must not
  // leave the card deaf.
  if (drawnAtRest_ || !drawnWhileSliding_) return true;
  return static_cast<int32_t>(TPlatform::Timer() - (arrivedAt_ + kLongestSettleMs)) >= 0;
}

void TLevelDialog::ArmButtonsOnceSeen() {
  seenAtRest_ = true;
  for (TImageButton* button : {workoutButton_, continueButton_, restartButton_, menuButton_})
    if (button) button->Arm();
  // Seen is not yet read: clicks aimed at the cheer (or at the card before) still come a
  // moment after it stops.
  HoldClicksAsACardOpens();
}

void TLevelDialog::HoldClicksAsACardOpens() {
  if (TWindowManager* manager = GetInstalledWindowManager()) manager->HoldPressesFor(kSettleMs, kLongestSettleMs);
}

void TLevelDialog::ShowButtonsReady() {
  for (TImageButton* button : {workoutButton_, continueButton_, restartButton_, menuButton_})
    if (button) button->ShowReady(button->IsArmed());
}

void TLevelDialog::Layout() {
  const float y = slideY_;
  const int iy = static_cast<int>(y);
  Place(popupFrame_, 0, y);
  if (mode_ == kIntro) {
    if (introTitle_) introTitle_->SetPosition(0, iy + 112);
    if (workoutButton_) workoutButton_->SetPosition(335, iy + 380);
    if (introText_) introText_->SetPosition(240, iy + 105);
    // Under the intro text and clear of the button below.
    if (endlessText_) endlessText_->SetPosition(240, iy + 150);
    if (goalLine_) goalLine_->SetPosition(-5, iy + 150);
    if (expertLine_) expertLine_->SetPosition(-5, iy + 180);
    Place(expertIcon_, 100, y + 205);
    if (overview_) overview_->SetPosition(overviewX_, overviewY_ + y);
    Place(overviewTitle_, overviewTitleX_, overviewTitleY_ + y);
    return;
  }
  Place(mainText_, 160, y + 190);
  Place(tip_, 400 - kTipWidth / 2, y + kTipTop);
  Place(servedFigure_, 140, y - 30);
  Place(lostFigure_, -190, y - 30);
  // The pictures here are drawn around their points, the text sprites from their top-left
  // corners: each text is centred on its point so that it lands on its picture. The score
  // and total sit on the two plaques down the middle of the card, above the buttons.
  Place(prizes_[0], 400, y + 360);
  Place(prizes_[1], 400, y + 290);
  PlaceCentred(scoreLabel_, 0, y - 35);
  PlaceCentred(score_, 0, y - 10);
  PlaceCentred(totalLabel_, 0, y + 35);
  PlaceCentred(total_, 0, y + 60);
  // Under the continue button, clear of both squares.
  PlaceCentred(expertReached_, 400, y + 445);
  Place(resultTitle_, 400 - kResultLineWidth / 2, y + 106);
  Place(resultSubtitle_, 400 - kResultLineWidth / 2, y + 150);
  const float figureX[2] = {140, -190};
  const float gaugeX[2] = {20, 34};
  for (int i = 0; i < 2; ++i) {
    Place(gauges_[i], figureX[i] + gaugeX[i], y - 30 + 47);
    Place(squares_[i], figureX[i] + 25, y - 30 + 115);
  }
  // Each count inside its square; each label on the square's outer side, away from the
  // score column and the buttons: "Lost [x 2]" on the left, "[x 5] Happy" on the right.
  const float squareY = y - 30 + 115;
  PlaceCentred(servedCount_, figureX[0] + 25, squareY);
  PlaceCentred(lostCount_, figureX[1] + 25, squareY);
  PlaceCentred(labels_[0], figureX[0] + 25 + kLabelOffset, squareY);
  PlaceCentred(labels_[1], figureX[1] + 25 - kLabelOffset, squareY);
  if (restartButton_) restartButton_->SetPosition(430, iy + 422);
  if (continueButton_) continueButton_->SetPosition(335, iy + 380);
  if (menuButton_) {
    if (mode_ == kWon)
      menuButton_->SetPosition(kWonMenuX, iy + kWonMenuY);
    else
      menuButton_->SetPosition(kLostMenuX, iy + kLostMenuY);
  }
}

void TLevelDialog::DropBackground() { backdrop_->SetTexture(nullptr); }

void TLevelDialog::Draw() {
  TRenderer::Begin2dScope block;
  if (!block.Begin()) return;
  if (arrived_)
    drawnAtRest_ = true;
  else
    drawnWhileSliding_ = true;
  const TDrawSpec centre(TVec2{400, 300}, 1.0f, 1.0f, 0);
  if (mode_ != kIntro) DrawAt(backdrop_.get(), centre);
  DrawAt(popupFrame_.get(), centre);
}

void TLevelDialog::PostDraw() {
  TRenderer::Begin2dScope block;
  if (!block.Begin()) return;
  const TDrawSpec centre(TVec2{400, 300}, 1.0f, 1.0f, 0);
  const TDrawSpec screen;
  if (mode_ == kIntro) {
    if (!endless_) DrawAt(expertIcon_.get(), TDrawSpec(TVec2{400, 0}, 1.0f, 1.0f, 0));
    if (overview_) {
      DrawAt(overview_.get(), screen);
      DrawAt(overviewTitle_.get(), screen);
    }
    return;
  }
  DrawAt(mainText_.get(), screen);
  DrawAt(tip_.get(), screen);
  DrawAt(resultTitle_.get(), screen);
  DrawAt(resultSubtitle_.get(), screen);
  for (const auto& prize : prizes_) DrawAt(prize.get(), screen);
  for (const auto& gauge : gauges_) DrawAt(gauge.get(), centre);
  DrawAt(servedFigure_.get(), centre);
  DrawAt(lostFigure_.get(), centre);
  for (const auto& square : squares_) DrawAt(square.get(), centre);
  DrawAt(servedCount_.get(), centre);
  DrawAt(lostCount_.get(), centre);
  DrawAt(expertReached_.get(), screen);
  for (const auto& label : labels_) DrawAt(label.get(), centre);
  DrawAt(scoreLabel_.get(), centre);
  DrawAt(score_.get(), centre);
  DrawAt(totalLabel_.get(), centre);
  DrawAt(total_.get(), centre);
}
