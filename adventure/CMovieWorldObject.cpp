/*
 * Plays one movie through a player made by the movie library, and skips drawing and updating while
 * there is no player. The loop flag is read only when the movie opens, so SetLoop has to come
 * before InitByName.
 */
#include "CMovieWorldObject.h"

#include "MovieLibrary.h"
#include "MoviePlayer.h"

CMovieWorldObject::CMovieWorldObject()
{
    description = &ownDescription_;
}

CMovieWorldObject::~CMovieWorldObject()
{
    // The base destructor runs afterwards and frees the particle and the effects, which this
    // class's Release leaves alone.
    CMovieWorldObject::Release();
}

bool CMovieWorldObject::InitByName(const char* name)
{
    if (!name) return false;
    movieName_ = name;
    player_ = MovieLibrary::CreatePlayer(name);
    if (!player_) return false;
    if (loop_) player_->SetFlags(MoviePlayer::kLoop);
    return true;
}

bool CMovieWorldObject::InitFromDescription(THidingObjectDesc*)
{
    return false;
}

void CMovieWorldObject::Release()
{
    if (player_) player_->Release();
    player_.reset();
}

void CMovieWorldObject::Render()
{
    if (!player_) return;
    const hgeVector offset(x, y);
    player_->Render(&offset);
}

void CMovieWorldObject::Update(float dt)
{
    if (player_) player_->Update(dt);
}

bool CMovieWorldObject::HitTest(float, float)
{
    return false;
}

void CMovieWorldObject::GetName(std::string* name) const
{
    if (name) *name = movieName_;
}
